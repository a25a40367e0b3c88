// CExtColorCtrl: the colour picker control. It owns one object per colour
// mode (the honeycomb of basic colours, three hue/saturation/lightness
// views, two cubes, three mixers, six axis planes and the two-colour
// comparison), lays out, paints and feeds the mouse to the current one, and
// tells its parent of every colour change a mouse gesture makes.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"

#include <cstdint>
#include <vector>

class CExtColorCtrl : public CWnd, public CExtMouseCaptureSink, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtColorCtrl)
public:
    // Sent to the parent after a mouse gesture changed the selected colour:
    // wParam the control's window, lParam the address of m_selClrs.
    static UINT g_nMsgColorChanged;

    static constexpr int MODE_COUNT = 16;

    // ---- the cell record of the cell-based modes ----------------------------

    // One cell: a hexagon (shape 1) or a rectangle (shape 0) of one colour.
    // The layout is also the 76-byte little-endian archive record.
    struct cell_t
    {
        cell_t(COLORREF clr = RGB(255, 255, 255));

        // The six points of a hexagon of width size (size + 1 tall) with
        // vertical left and right sides around (x, y).
        void SetHexagon(int x, int y, int size);
        // Makes the cell a rectangle.
        void SetRectangle(int left, int top, int right, int bottom);
        bool HitTest(int x, int y) const;
        void Paint(CDC* dc, CPalette* palette, bool highlighted) const;

        COLORREF m_clr;
        RECT m_rect;
        std::int32_t m_nFlag;
        POINT m_points[6];
        BYTE m_nShape;
        BYTE m_nPadding[3];
    };
    static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16, "cell records hold 32-bit coordinates");
    typedef CArray<cell_t, const cell_t&> cell_array_t;

    // The cells in the archive form of an array: the count (16-bit, or
    // 0xFFFF and a 32-bit count), then the records. Reading grows the array
    // as records arrive, so a count beyond the archive's bytes fails as end
    // of file before anything of that size is allocated.
    static void SerializeCells(CArchive& ar, cell_array_t& cells);

    // An image being rendered: 32-bit pixels, top-down, written into a
    // bitmap in one call (the same pixels as one SetPixel per pixel).
    struct pixel_image_t
    {
        pixel_image_t(int cx, int cy, COLORREF clrFill);
        void Set(int x, int y, COLORREF clr);
        // The block clipped to the image.
        void Fill(int x, int y, int cx, int cy, COLORREF clr);
        bool WriteTo(CDC* dc) const;

        int m_cx;
        int m_cy;
        std::vector<DWORD> m_bits;
    };

    // ---- the mode interface -------------------------------------------------

    class any_picker_data_t
    {
    public:
        any_picker_data_t();
        virtual ~any_picker_data_t();
        any_picker_data_t(const any_picker_data_t&) = delete;
        any_picker_data_t& operator=(const any_picker_data_t&) = delete;

        // Stores the size (values below 1 become 1); modes build geometry.
        virtual void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells);
        virtual void FreeResources() = 0;
        virtual void Paint(CDC* dc, CPalette* palette) = 0;
        virtual void OnTrackStart(UINT flags, int x, int y) = 0;
        virtual void OnTrackStop(UINT flags, int x, int y);
        virtual void OnTrackMove(UINT flags, int x, int y) = 0;
        virtual void SetRefColor(COLORREF clr);
        virtual void SetColor(COLORREF clr);
        virtual void SetHLS(double hue, double lightness, double saturation);

        // 0 none; 1..3 cube handles; 4 bar; 5 panel or disc; 6 cells.
        int m_nDragZone;
        int m_cx;
        int m_cy;
        COLORREF m_clr;
        COLORREF m_clrRef;
        double m_fLightness;
        double m_fSaturation;
        double m_fHue;
    };

    class cell_based_data_t : public any_picker_data_t
    {
    public:
        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void FreeResources() override;
        void Paint(CDC* dc, CPalette* palette) override;
        void OnTrackStart(UINT flags, int x, int y) override;
        void OnTrackStop(UINT flags, int x, int y) override;
        void OnTrackMove(UINT flags, int x, int y) override;

        // The first cell whose hit test is true, -1 when none.
        int HitTestCells(int x, int y) const;

        cell_array_t m_arrCells;
    };

    class grayscale_mixer_data_t : public cell_based_data_t
    {
    public:
        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void Paint(CDC* dc, CPalette* palette) override;

    protected:
        // The rectangle of the column of levels and of level i in it.
        void LevelRect(int nLevel, RECT& rc) const;
    };

    class rgb_mixer_data_t : public cell_based_data_t
    {
    public:
        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void Paint(CDC* dc, CPalette* palette) override;
        void OnTrackMove(UINT flags, int x, int y) override;

    protected:
        // The three channel levels the mixer shows for its colour.
        virtual void ChannelLevels(int levels[3]) const;
        // The colour of channel k at level v, and the colour with channel k
        // of the current colour set to v.
        virtual COLORREF LevelColor(int k, int v) const;
        virtual COLORREF WithChannel(int k, int v) const;
        void BuildColumns(bool keepCells);
    };

    class cmy_mixer_data_t : public rgb_mixer_data_t
    {
    protected:
        void ChannelLevels(int levels[3]) const override;
        COLORREF LevelColor(int k, int v) const override;
        COLORREF WithChannel(int k, int v) const override;
    };

    class diff_data_t : public grayscale_mixer_data_t
    {
    public:
        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void Paint(CDC* dc, CPalette* palette) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double hue, double lightness, double saturation) override;

    private:
        void BuildCells(bool keepColors);
    };

    // Panel modes: a picture (the panel) above a ramp (the bar), both cached.
    class hsl_panel_data_t : public any_picker_data_t
    {
    public:
        hsl_panel_data_t();
        ~hsl_panel_data_t() override;

        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void FreeResources() override;
        void Paint(CDC* dc, CPalette* palette) override;
        void OnTrackStart(UINT flags, int x, int y) override;
        void OnTrackMove(UINT flags, int x, int y) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double hue, double lightness, double saturation) override;
        virtual void BuildBarImage(CDC* dc, CPalette* palette);
        virtual void BuildPanelImage(CDC* dc, CPalette* palette);

        // Frames (x - w/2, y - h/2, w x h) white, and one pixel outside black.
        static void DrawMarker(CDC* dc, POINT centre, int width, int height);
        // Panel and bar have a width and a height (the formulas divide by them).
        bool HasArea() const;
        // How many renderings have run (panel, bar): a cache that works keeps
        // them unchanged across paints.
        int m_nPanelRenders;
        int m_nBarRenders;

        CDC m_dcPanel;
        CDC m_dcBar;
        bool m_bPanelValid;
        bool m_bBarValid;
        int m_nMarkerX;
        int m_nMarkerY;
        int m_nPanelWidth;
        int m_nPanelHeight;
        int m_nBarWidth;
        int m_nBarHeight;
        static constexpr int BAR_HEIGHT = 20;
        static constexpr int MARGIN = 4;

    protected:
        // What the mode colours: per mode below.
        virtual void RenderPanel(pixel_image_t& image, bool bBlocks);
        virtual void RenderBar(pixel_image_t& image, bool bBlocks);
        virtual void MarkerPositions(POINT& ptPanel, int& nBarX);
        // The panel or bar drag; x', y' already converted and clamped.
        virtual void OnPanelPick(int x, int y);
        virtual void OnBarPick(int x);
        // Which image a drag needs valid.
        virtual bool DragImageValid() const { return m_bPanelValid; }
        virtual void OnColorSet();
        void BuildImage(CDC* dc, CPalette* palette, bool bPanel);
        void DeleteImages();
        CBitmap m_bmpPanel;
        CBitmap m_bmpBar;
        CSize m_sizeLaid;
    };

    class hsl_basic_hue_data_t : public hsl_panel_data_t
    {
    protected:
        void RenderPanel(pixel_image_t& image, bool bBlocks) override;
        void RenderBar(pixel_image_t& image, bool bBlocks) override;
        void MarkerPositions(POINT& ptPanel, int& nBarX) override;
        void OnPanelPick(int x, int y) override;
        void OnBarPick(int x) override;
        bool DragImageValid() const override { return m_bBarValid; }
        void OnColorSet() override { m_bPanelValid = false; }
    };

    class hsl_roller_data_t : public hsl_panel_data_t
    {
    public:
        hsl_roller_data_t();
        void Paint(CDC* dc, CPalette* palette) override;
        void OnTrackStart(UINT flags, int x, int y) override;
        void OnTrackMove(UINT flags, int x, int y) override;

        POINT m_ptCentre;
        CRgn m_rgnDisc;
        CRgn m_rgnDiscEnlarged;
        int m_nRadius;

    protected:
        void RenderPanel(pixel_image_t& image, bool bBlocks) override;
        void MarkerPositions(POINT& ptPanel, int& nBarX) override;
    };

    class xyz_plain_data_t : public hsl_panel_data_t
    {
    public:
        explicit xyz_plain_data_t(int nAxis = 0);
        COLORREF PlaneColorAt(int x, int y) const;
        COLORREF AxisColorAt(int x) const;
        void GetMarkerPositions(POINT& ptPanel, int& nBarX) const;
        void SetAxisValue(int v);

        int m_nAxis;

    protected:
        void RenderPanel(pixel_image_t& image, bool bBlocks) override;
        void RenderBar(pixel_image_t& image, bool bBlocks) override;
        void MarkerPositions(POINT& ptPanel, int& nBarX) override;
        void OnPanelPick(int x, int y) override;
        void OnBarPick(int x) override;
        bool DragImageValid() const override { return m_bBarValid; }
        void OnColorSet() override { m_bPanelValid = false; }
    };

    // The cube seen corner-on: c1 up, c2 down-left, c3 down-right.
    class rgb_cube_data_t : public any_picker_data_t
    {
    public:
        rgb_cube_data_t();
        ~rgb_cube_data_t() override;

        void Layout(CDC* dc, CPalette* palette, int cx, int cy, bool keepCells) override;
        void FreeResources() override;
        void Paint(CDC* dc, CPalette* palette) override;
        void OnTrackStart(UINT flags, int x, int y) override;
        void OnTrackMove(UINT flags, int x, int y) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double hue, double lightness, double saturation) override;
        void UpdateMarkers();
        // The cube rectangle is at least 2 pixels high (the formulas divide
        // by half of it).
        bool HasArea() const;

        CDC m_dcCube;
        int m_nHandleHalfX;
        int m_nHandleHalfY;
        RECT m_rcCube;
        int m_nMargin;
        POINT m_ptT, m_ptL, m_ptR, m_ptC;
        POINT m_ptH1, m_ptH2, m_ptH3, m_ptP, m_ptF12, m_ptF13, m_ptF23;

    protected:
        // The three channels of the cube for a colour and back.
        virtual void Channels(COLORREF clr, int c[3]) const;
        virtual COLORREF FromChannels(const int c[3]) const;
        void ComputeGeometry();
        void BuildImage(CDC* dc, CPalette* palette);
        CBitmap m_bmpCube;
        CSize m_sizeLaid;
    };

    class cmy_cube_data_t : public rgb_cube_data_t
    {
    protected:
        void Channels(COLORREF clr, int c[3]) const override;
        COLORREF FromChannels(const int c[3]) const override;
    };

    // ---- the control ---------------------------------------------------------

    explicit CExtColorCtrl(int mode = 0);
    ~CExtColorCtrl() override;

    CExtColorCtrl& SetMode(int mode);
    int GetMode() const { return m_nMode; }
    void SetSelectedColor(COLORREF clr, bool notify);
    static CString GetModeName(int mode);
    COLORREF GetBkColor() const { return m_clrBackground; }
    void RecalcLayout(bool keepCells);
    void FreeModeResources();
    void SetTracking(bool on);
    bool IsTracking() const { return m_bTracking; }
    any_picker_data_t* GetModeData(int mode) const;

    virtual void NotifyColorChanged();
    virtual void DoPaint(CDC& dc, const RECT& rc);

    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Colour depth the panel and cube renderings go by (the theme's screen
    // depth); at 8 bits or fewer they paint blocks.
    static int GetRenderBitsPerPixel();

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Repaint();
    void OnGestureMove(UINT flags, int x, int y);
    CPalette* ThemePalette();

    int m_nMode;
    bool m_bTracking;

public:
    // The colour block, in this order: its address is what the change
    // notification passes.
    struct selection_colors_t
    {
        COLORREF m_clrReference;
        COLORREF m_clrSelected;
        COLORREF m_clrPrevious;
    };
    selection_colors_t m_selClrs;

protected:
    cell_based_data_t m_modeBasic;
    hsl_panel_data_t m_modeHslPanel;
    hsl_basic_hue_data_t m_modeHslBasicHue;
    hsl_roller_data_t m_modeHslRoller;
    rgb_cube_data_t m_modeRgbCube;
    rgb_mixer_data_t m_modeRgbMixer;
    grayscale_mixer_data_t m_modeGrayscaleMixer;
    cmy_cube_data_t m_modeCmyCube;
    cmy_mixer_data_t m_modeCmyMixer;
    xyz_plain_data_t m_modeAxis[6];
    diff_data_t m_modeDiff;
    any_picker_data_t* m_arrModes[MODE_COUNT];

public:
    // -1: the theme's background.
    COLORREF m_clrBackground;
};
