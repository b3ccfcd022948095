// Callback functors and the parser registry.
#include <gtest/gtest.h>

#include "cmdline/CBFunctor.h"
#include "cmdline/Parser.h"
#include "cmdline/ParserFactory.h"
#include "support/TestSupport.h"

namespace {

int twice(int v) {
    return 2 * v;
}
int thrice(int v) {
    return 3 * v;
}
long add(int a, short b) {
    return a + b;
}

struct Base {
    virtual ~Base() {}
    virtual int handle(int v) { return v + 1; }
    int pair(int a, int b) { return a * b + tag; }
    int tag = 0;
};
struct Derived : Base {
    int handle(int v) override { return v + 100; }
};

typedef CBFunctor1wRet<int, int> F1;
typedef CBFunctor2wRet<int, short, long> F2;

TEST(CBFunctor, PlainFunctions) {
    F1 a = makeFunctor((F1*)nullptr, &twice);
    F1 b = makeFunctor((F1*)nullptr, &twice);
    F1 c = makeFunctor((F1*)nullptr, &thrice);
    EXPECT_EQ(8, a(4));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a != F1());
    EXPECT_TRUE(F1() == F1());
    F1 slots[2];
    slots[1] = c;
    EXPECT_EQ(9, slots[1](3));
    EXPECT_TRUE(slots[0] == F1());
    F2 d = makeFunctor((F2*)nullptr, &add);
    EXPECT_EQ(7, d(3, 4));
}

TEST(CBFunctor, MemberFunctions) {
    Base one, two;
    Derived derived;
    F1 a = makeFunctor((F1*)nullptr, one, &Base::handle);
    F1 b = makeFunctor((F1*)nullptr, one, &Base::handle);
    F1 c = makeFunctor((F1*)nullptr, two, &Base::handle);
    F1 v = makeFunctor((F1*)nullptr, derived, &Base::handle);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    EXPECT_EQ(2, a(1));
    EXPECT_EQ(101, v(1)); // a virtual member dispatches through the callee's class
    EXPECT_TRUE(a != makeFunctor((F1*)nullptr, &twice));
    one.tag = 5;
    CBFunctor2wRet<int, int, int> p = makeFunctor((CBFunctor2wRet<int, int, int>*)nullptr, one, &Base::pair);
    EXPECT_EQ(11, p(2, 3));
}

TEST(CBFunctor, Ordering) {
    Base one;
    F1 empty;
    F1 plain = makeFunctor((F1*)nullptr, &twice);
    F1 member = makeFunctor((F1*)nullptr, one, &Base::handle);
    EXPECT_TRUE(empty < member);
    EXPECT_TRUE(plain < member);
    EXPECT_FALSE(member < plain);
    EXPECT_FALSE(member < member);
    EXPECT_FALSE(empty < empty);
    EXPECT_TRUE(empty < plain); // the null function orders first
}

class FakeParser : public Parser {
public:
    explicit FakeParser(unsigned short c) : code(c) {}
    ArrayList<ParsedObject*>* parse(List<Token*>*) override { return nullptr; }
    static ArrayList<unsigned short>* getTokens() {
        ArrayList<unsigned short>* t = new ArrayList<unsigned short>(4);
        t->add(200);
        t->add(300);
        t->add(201);
        return t;
    }
    static Parser* create(unsigned short c) { return new FakeParser(c); }
    unsigned short code;
};

TEST(ParserFactory, RegistersAndCreates) {
    testsupport::ScopedTempDir dir; // messages may copy the console to a file
    ParserFactory* factory = ParserFactory::getInstance();
    ASSERT_NE(nullptr, factory);
    EXPECT_EQ(nullptr, factory->createParser(210));
    EXPECT_EQ(nullptr, factory->createParser(300));
    testing::internal::CaptureStdout();
    { ParserFactoryRegistration<FakeParser> registration; }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Invalid tokenId 300 - max allowed is 255")) << out;
    for (unsigned short code : {200, 201}) {
        Parser* p = factory->createParser(code);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(code, static_cast<FakeParser*>(p)->code);
        delete p;
    }
    testing::internal::CaptureStdout();
    factory->registerCreator(255, makeFunctor((ParserCreator*)nullptr, &FakeParser::create));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Invalid tokenId 255 - max allowed is 255")) << out;
    EXPECT_EQ(nullptr, factory->createParser(255));
    parserRegistrationAnchor();
}

} // namespace
