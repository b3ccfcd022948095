// The one-shot registration of the object-syntax processors.
#pragma once

// Registers ObCliRootCp under every object-syntax verb and each sub-processor of
// CpMgmt/CmdPro/SubProcessors.def; the second and later calls do nothing.
void registerObjectSyntaxProcessors();
