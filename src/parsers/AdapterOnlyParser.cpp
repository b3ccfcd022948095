#include "parsers/AdapterOnlyParser.h"
#include "core/IdList.h"

ArrayList<unsigned short>* singleTokenList(unsigned short id) {
    return newIdList({id});
}
