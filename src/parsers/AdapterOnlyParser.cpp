#include "parsers/AdapterOnlyParser.h"

ArrayList<unsigned short>* singleTokenList(unsigned short id) {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids) {
        ids->add(id);
    }
    return ids;
}
