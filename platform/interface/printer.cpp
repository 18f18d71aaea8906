// The printer's settings and their defaults.
#include "platform/interface/printer.h"

RyPrinter::~RyPrinter()
{
    Finalize();
}

void RyPrinter::SetDefaults()
{
    m_page = {0, 0, 612, 792};
    m_margins = {72, 72, 72, 72};
    m_copies = 1;
    m_collate = false;
    m_landscape = false;
    m_scale = 1.0;
    SetSettings(nullptr);
}

void RyPrinter::Finalize()
{
    SetSettings(nullptr);
}

void RyPrinter::SetSettings(RyDataRef settings)
{
    if (settings != nullptr) RyValueRetain(settings);
    if (m_settings != nullptr) RyValueRelease(m_settings);
    m_settings = settings;
}
