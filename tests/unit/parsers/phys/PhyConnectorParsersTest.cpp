// The parsers of the phy, connector-mode, drive-mapping, PCI and version commands, over real lines.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "parsers/controller/AdpGetPciInfoParser.h"
#include "parsers/help/CliVersionParser.h"
#include "parsers/phys/MuxModeParser.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/phys/PdMappingParser.h"
#include "parsers/phys/PhyInfoParser.h"
#include "parsers/phys/PhySetLinkSpeedParser.h"

using fwtest::ParsedLine;

namespace {

// One parsed object as text: its class's own fields, then its adapter.
std::string describe(ParsedObject* po) {
    std::string text;
    if (auto* o = dynamic_cast<AdpPhyInfoParsedObject*>(po)) {
        text = "phy " + std::to_string(o->getPhy());
    } else if (auto* o = dynamic_cast<AdpPhySetLinkSpeedParsedObject*>(po)) {
        text = "phy " + std::to_string(o->getPhy()) + " speed " + std::to_string(o->getLinkSpeed());
    } else if (auto* o = dynamic_cast<MuxModeParsedObject*>(po)) {
        text = "mode " + std::to_string(o->getMode()) + " mux";
        for (u8 i = 0; i < o->getMuxCount(); ++i) {
            text += " " + std::to_string(o->getMux(i));
        }
    } else if (auto* o = dynamic_cast<PdMappingParsedObject*>(po)) {
        text = "action " + std::to_string(o->getAction());
    } else if (auto* o = dynamic_cast<CliVersionPo*>(po)) {
        text = "component " + std::to_string(o->getComponent());
    } else if (dynamic_cast<AdpGetPciInfoParsedObject*>(po)) {
        text = "pci";
    } else {
        return "?";
    }
    return std::to_string(po->getCommandId()) + " " + text + " a" + std::to_string(po->getAdapter());
}

// The objects of a line, "; " between them; "null" for a failed parse.
std::string parse(const std::string& line) {
    ParsedLine parsed(line);
    if (parsed.objects == nullptr) {
        return "null";
    }
    std::string text;
    for (u32 i = 0; i < parsed.objects->size(); ++i) {
        text += (i ? "; " : "") + describe(parsed.objects->get(i));
    }
    return text;
}

// Each parser is registered under every command token it serves.
TEST(PhyConnectorParsersTest, FactoryServesEachUnderItsTokens) {
    const struct {
        u16 token;
        Parser* (*create)(unsigned short);
    } kParsers[] = {
        {TOKEN_PHYINFO, &PhyInfoParser::create},
        {TOKEN_PHYSETLINKSPEED, &PhySetLinkSpeedParser::create},
        {TOKEN_MUXGETMODE, &MuxModeParser::create},
        {TOKEN_MUXSETMODE, &MuxModeParser::create},
        {TOKEN_DIRECTPDMAPPING, &PdMappingParser::create},
        {TOKEN_ADPGETPCIINFO, &AdpGetPciInfoParser::create},
        {TOKEN_CLIVERSION, &CliVersionParser::create},
    };
    for (const auto& p : kParsers) {
        Parser* made = p.create(p.token);
        Parser* registered = ParserFactory::getInstance()->createParser(p.token);
        ASSERT_NE(registered, nullptr) << p.token;
        EXPECT_EQ(typeid(*registered), typeid(*made)) << p.token;
        delete made;
        delete registered;
    }
}

TEST(PhyConnectorParsersTest, LinesGiveTheirObjects) {
    const struct {
        const char* line;
        const char* objects;
    } kLines[] = {
        {"-PhyInfo -phy3 -a0", "58 phy 3 a0"},
        {"-PhyInfo -phy0 -aALL", "58 phy 0 a252"},
        {"-PhyInfo -phy20 -a0,1", "58 phy 20 a0; 58 phy 20 a1"},
        {"-PhyInfo -phy255 -a0", "58 phy 255 a0"},
        // A number that does not fit the byte would name another phy.
        {"-PhyInfo -phy256 -a0", "null"},
        {"-PhySetLinkSpeed -Phy2 4 -a0", "117 phy 2 speed 4 a0"},
        {"-PhySetLinkSpeed -Phy 2 3 -a0", "117 phy 2 speed 3 a0"},
        {"-PhySetLinkSpeed -Phy1 2 -aALL", "117 phy 1 speed 2 a252"},
        {"-PhySetLinkSpeed -Phy 260 8 -a0", "null"},
        {"-PhySetLinkSpeed -Phy 2 264 -a0", "null"},
        {"-AdpGetConnectorMode -ConnectorAll -a0", "71 mode 0 mux 255 a0"},
        {"-AdpGetConnectorMode -Connector255 -a0", "71 mode 0 mux 255 a0"},
        {"-AdpGetConnectorMode -Connector1,1,0 -a0,1", "71 mode 0 mux 1 1 0 a0; 71 mode 0 mux 1 1 0 a1"},
        {"-AdpSetConnectorMode -Internal -Connector0 -a0", "72 mode 302 mux 0 a0"},
        {"-AdpSetConnectorMode -External -ConnectorAll -aALL", "72 mode 303 mux 255 a252"},
        {"-AdpSetConnectorMode -Auto -Connector2,3 -a1", "72 mode 304 mux 2 3 a1"},
        {"-AdpGetConnectorMode -Connector257 -a0", "null"},
        {"-DirectPdMapping -Dsply -aALL", "75 action 253 a252"},
        {"-DirectPdMapping -Enbl -a0,2", "75 action 249 a0; 75 action 249 a2"},
        {"-DirectPdMapping -Dsbl -a0", "75 action 250 a0"},
        {"-DirectPdMapping DISABLE -a0", "75 action 250 a0"},
        {"-AdpGetPciInfo -a0,1", "116 pci a0; 116 pci a1"},
        {"-AdpGetPciInfo -aALL", "116 pci a252"},
        {"-Version -Ctrl -a0", "122 component 1 a0"},
        {"-Version -Cli -a0", "122 component 2 a0"},
        {"-Version -uEfi -a0", "122 component 3 a0"},
        {"-Version -Driver -a0", "122 component 4 a0"},
        {"-Version -Pd -a0", "122 component 5 a0"},
        {"-Version -a0", "122 component 0 a0"},
    };
    for (const auto& l : kLines) {
        EXPECT_EQ(parse(l.line), l.objects) << l.line;
    }
}

// Each object keeps its own connector list: the parser and the other objects may go first.
TEST(PhyConnectorParsersTest, ConnectorListsAreOwnCopies) {
    ParsedObject* clone = nullptr;
    {
        ParsedLine parsed("-AdpGetConnectorMode -Connector0,1 -a0,1");
        ASSERT_NE(parsed.objects, nullptr);
        ASSERT_EQ(parsed.objects->size(), 2u);
        clone = parsed.objects->get(1)->clone();
    }
    EXPECT_EQ(describe(clone), "71 mode 0 mux 0 1 a1");
    MuxModeParsedObject* mux = dynamic_cast<MuxModeParsedObject*>(clone);
    ASSERT_NE(mux, nullptr);
    // Past the list reads as all connectors.
    EXPECT_EQ(mux->getMux(2), MuxModeParsedObject::kAllConnectors);
    delete clone;
}

TEST(PhyConnectorParsersTest, ClonesCarryTheirValues) {
    ParsedLine parsed("-PhySetLinkSpeed -Phy1 2 -aALL");
    ASSERT_NE(parsed.objects, nullptr);
    ParsedObject* clone = parsed.objects->get(0)->clone();
    clone->setAdapter(1);
    EXPECT_EQ(describe(clone), "117 phy 1 speed 2 a1");
    delete clone;
}

} // namespace
