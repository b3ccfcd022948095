// The parser shape of the commands that take nothing but the command word and an adapter selection.
#include "parsers/AdapterOnlyParser.h"
#include "core/IdList.h"

ArrayList<unsigned short>* singleTokenList(unsigned short id) {
    return newIdList({id});
}
