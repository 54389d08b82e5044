/*
 * Keeps one process-wide copy of the posting figures, replaced whole and read by reference.
 */
#include "posting/settings.h"

namespace jxc::posting {

namespace {
EngineSettings g_settings;
}

const EngineSettings& engineSettings()
{
    return g_settings;
}

void setEngineSettings(const EngineSettings& s)
{
    g_settings = s;
}

}  // namespace jxc::posting
