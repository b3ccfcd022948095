// /cx[/ex]/sx resume rebuild|copyback, on a controller that can hold background operations.
#include "CpMgmt/CmdPro/drives/DrvOpFamily.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"

namespace {

// Supplies the resume verb of DrvOpFamily as data: a row ties a keyword to its display name,
// permission query, refusal text and the drive method that resumes the work. The class adds no
// logic and just passes the verb to its base.
const DrvOpFamily::Operation kResumes[] = {
    {TOKEN_REBUILD, "Resume Drive Rebuild", askDrive<&PhysicalDevice::isResumeRebuildAllowed>,
     "Resume Rebuild is not allowed.", 0, nullptr, nullptr, &PhysicalDevice::resumeRebuild},
    {TOKEN_COPYBACK, "Resume Drive Copyback", askDrive<&PhysicalDevice::isResumeCopybackAllowed>,
     "Resume Copyback is not allowed.", 0, nullptr, nullptr, &PhysicalDevice::resumeCopyback},
};

// The row count is computed from the table, so a new row needs no second edit.
const DrvOpFamily::Verb kResume = {"On Controller %d, Resume background operations is not allowed", kResumes,
                                   sizeof kResumes / sizeof kResumes[0]};

} // namespace

class ResumeDrvOps : public DrvOpFamily {
public:
    explicit ResumeDrvOps(unsigned short variant) : DrvOpFamily(variant, kResume) {}
};

OBJECT_SYNTAX_CREATOR(ResumeDrvOps)
