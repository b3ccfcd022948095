// The legacy and object keyword tables, built from their row files.
#include "cmdline/Keywords.h"

#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"

#define KW_FIRST(word, token) {CONTEXT_FIRST_WORD, word, token, CONTEXT_COMMAND},
#define KW_ANY(word, token, next) {CONTEXT_ANY, word, token, next},

namespace {
const KeywordEntry legacyRows[] = {
#include "cmdline/LegacyKeywords.def"
};
const KeywordEntry objectRows[] = {
#include "cmdline/ObjectKeywords.def"
};
const KeywordTable legacyTable = {legacyRows, sizeof legacyRows / sizeof legacyRows[0]};
const KeywordTable objectTable = {objectRows, sizeof objectRows / sizeof objectRows[0]};
} // namespace

#undef KW_FIRST
#undef KW_ANY

const KeywordTable& legacyKeywordTable() {
    return legacyTable;
}
const KeywordTable& objectKeywordTable() {
    return objectTable;
}
const KeywordTable& activeKeywordTable() {
    return objectSyntaxMode ? objectTable : legacyTable;
}
