// The printer: the page and job settings print commands start from. This build drives no
// printing system, so the screen's printer keeps its settings and prints nothing; a platform
// printer overrides it.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"

// The printable area's distance from each edge of the page, in points.
struct RyPrinterMargins
{
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

class RyPrinter
{
  public:
    RyPrinter() = default;
    RyPrinter(const RyPrinter &) = delete;
    RyPrinter &operator=(const RyPrinter &) = delete;
    virtual ~RyPrinter();

    // A US letter page in points, an inch of margin all round, one uncollated portrait copy at
    // full scale; device settings none.
    virtual void SetDefaults();
    // Lets go of the device settings.
    virtual void Finalize();

    RyRectangle GetPageRect() const { return m_page; }
    RyPrinterMargins GetMargins() const { return m_margins; }
    uint16_t GetCopies() const { return m_copies; }
    bool GetCollate() const { return m_collate; }
    bool GetLandscape() const { return m_landscape; }
    double GetScale() const { return m_scale; }
    // The device settings (the "printersettings" data), null for none.
    RyDataRef GetSettings() const { return m_settings; }
    // Keeps a reference to the settings (null for none).
    void SetSettings(RyDataRef settings);

  private:
    RyRectangle m_page = {0, 0, 612, 792};
    RyPrinterMargins m_margins = {72, 72, 72, 72};
    uint16_t m_copies = 1;
    bool m_collate = false;
    bool m_landscape = false;
    double m_scale = 1.0;
    RyDataRef m_settings = nullptr;
};
