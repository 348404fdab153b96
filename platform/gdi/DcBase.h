// The state half of a device context, shared by every implementation: selected objects, current
// position, alignment, colours, modes and the SaveDC stack. Implementations add the primitives.
#pragma once

#include "platform/gdi/Dc.h"

#include <vector>

class CDCBase : public CDC {
public:
    CFont SelectObject(const CFont& font) override;
    CPen SelectObject(const CPen& pen) override;
    CBrush SelectObject(const CBrush& brush) override;
    const CFont& GetCurrentFont() const override { return m_state.font; }
    const CPen& GetCurrentPen() const override { return m_state.pen; }
    const CBrush& GetCurrentBrush() const override { return m_state.brush; }

    CPoint MoveTo(int x, int y) override;
    CPoint GetCurrentPosition() const override { return m_state.position; }

    unsigned SetTextAlign(unsigned align) override;
    unsigned GetTextAlign() const override { return m_state.align; }
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF GetTextColor() const override { return m_state.textColor; }
    int SetBkMode(int mode) override;
    int GetBkMode() const override { return m_state.bkMode; }
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetStretchBltMode(int mode) override;
    int GetStretchBltMode() const { return m_state.stretchMode; }

    int SaveDC() override;
    bool RestoreDC(int level) override;

    // The font that texts use: the selected one, or the default face when none is selected.
    LOGFONT GetEffectiveFont() const;

protected:
    struct State {
        CFont font;
        CPen pen = CPen(PS_SOLID, 0, RGB(0, 0, 0));
        CBrush brush = CBrush(RGB(255, 255, 255));
        CPoint position;
        unsigned align = TA_LEFT | TA_TOP;
        COLORREF textColor = RGB(0, 0, 0);
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        int stretchMode = 1;
    };
    const State& CurrentState() const { return m_state; }
    // Called after the state changed through RestoreDC, for implementations that mirror it.
    virtual void OnStateRestored() {}
    void SetCurrentPosition(CPoint p) { m_state.position = p; }

private:
    State m_state;
    std::vector<State> m_saved;
};
