// The one-shot registration of the object-syntax processors.
#pragma once

class CommandProcessor;

// Registers ObCliRootCp under every object-syntax verb and each sub-processor of
// CpMgmt/CmdPro/SubProcessors.def; the second and later calls do nothing.
void registerObjectSyntaxProcessors();

// Defines the creator that the class's SubProcessors.def row names.
#define OBJECT_SYNTAX_CREATOR(T)                                                                           \
    CommandProcessor* create##T(unsigned short variant) {                                                  \
        return new T(variant);                                                                             \
    }
