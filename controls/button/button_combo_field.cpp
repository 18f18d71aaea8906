// The entry field of a combo box: a field of the button's own, over its face but for the arrow's
// square at the right, that takes the keys while the button has the focus; what is typed into
// it is the button's label, and a line picked from the list becomes its text.
#include <algorithm>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/values/error.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

void RyButton::CreateComboField()
{
    if (m_combo_field != nullptr || GetOpenCount() == 0 || m_menu_mode != kRyMenuModeComboBox ||
        (GetFlags() & kRyButtonStyleMask) != kRyButtonStyleMenu)
        return;
    auto *field = new (std::nothrow) RyField;
    if (field == nullptr)
    {
        RyErrorReset();
        return;
    }
    field->InitAsComboEntry(*this, GetLabel());
    m_combo_field = field;
    (void)field->Open();
    LayoutComboField();
}

void RyButton::DestroyComboField()
{
    RyField *field = m_combo_field;
    if (field == nullptr) return;
    m_combo_field = nullptr;
    m_combo_pressed = false;
    if (RyFieldGetSelected() == field) RyFieldSetSelected(nullptr);
    if (RyFieldGetFound() == field) RyFieldSetFound(nullptr);
    while (field->GetOpenCount() != 0)
        (void)field->Close();
    delete field;
}

void RyButton::LayoutComboField()
{
    if (m_combo_field == nullptr) return;
    RyRectangle rect = GetRect();
    if (ThemeSupports(kRyWidgetComboFieldBox))
    {
        // The theme's own text area, centred in the button.
        RyWidgetInfo info = {kRyWidgetComboFieldBox, 0, 0, 0, kRyWidgetDataNone, nullptr, this};
        RyRectangle content;
        if (RyNativeThemeGet().GetWidgetRect(info, kRyWidgetRectContent, rect, content))
        {
            content.y = int16_t(rect.y + (int32_t(rect.height) - int32_t(content.height)) / 2);
            m_combo_field->SetRect(content);
            return;
        }
    }
    int32_t border = GetBorderWidth();
    int32_t width = int32_t(rect.width) - 2 * border - rect.height;
    if (RyLookAndFeel == kRyLookMacintosh) width -= 5;
    m_combo_field->SetRect({int16_t(rect.x + border), int16_t(rect.y + border),
                            uint16_t(std::max(width, 0)),
                            uint16_t(std::max(int32_t(rect.height) - 2 * border, 0))});
}

void RyButton::SetRect(const RyRectangle &rect)
{
    RyButtonControl::SetRect(rect);
    LayoutComboField();
}

void RyButton::SyncLabelFromField()
{
    if (m_combo_field == nullptr) return;
    RyOwned<RyString> text;
    if (!m_combo_field->ExportText(0, text.out()))
    {
        RyErrorReset();
        return;
    }
    m_label.reset(text.take());
    SetFlag(true, kRyButtonFlagLabel);
}

bool RyButton::ComboFieldContains(int16_t x, int16_t y) const
{
    if (m_combo_field == nullptr) return false;
    const RyRectangle &rect = m_combo_field->GetRect();
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}
