#pragma once

#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/render/Grid2dMesh.h"
#include "velk/framework/widgets/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One picture of the main menu's slideshow (a "VEInfo" element of "./mainmenu/mainmenu.xml").
struct VEInfo {
    std::string path; // below "./mainmenu/"
    int pos[2] = { 0, 0 }; // the picture's centre on the logical screen
    float showTime = 0; // seconds the picture stays still
    float changingTime = 0; // seconds of the change to the next picture

    // Fills the record from "path", "pos" (x,y), "show_time" and "changing_time"; values that are
    // missing or not numbers keep their defaults. Returns true.
    bool Read(const std::map<std::string, std::string>& attributes);
};

struct MainMenuSlide {
    VEInfo info;
    Tesk::SGxSpritePtr sprite; // null until loaded
};

// Moves and shades the vertices of a mesh built from its rectangles (rows + 1 by cols + 1, row by
// row) for change progress p (0..1) about the centre (fx, fy), given as fractions of the grid: the
// inner vertices ripple away from and toward the centre in waves (the border stays in place), and
// every vertex takes a grey of 146..254 that lays moving bright and dark rings over the picture
// (its alpha is kept).
void ApplySlideRipple(Velk::Grid2dMesh& mesh, float p, float fx, float fy);

// The main menu's background slideshow: each picture stays still for its show time, then, during
// its change time, ripples, grows by up to a fifth, brightens under an additive grey flash and
// fades out over the next picture, which is drawn underneath. After the last picture the show
// starts again with the first. The main menu updates and draws it itself; it is not a child
// widget. Main thread only.
class Mesh2GridManager : public Tesk::GCRefable, public Tesk::SGxWidget<Fw::Widget> {
public:
    static constexpr int kGridCols = 24;
    static constexpr int kGridRows = 18;

    Mesh2GridManager();

    // Replaces the slides by one per record, in order, loading each picture at once unless
    // deferLoading. The shown slide and its time stay as they are.
    void SetSlides(const std::vector<VEInfo>& infos, bool deferLoading);
    // Loads "./mainmenu/" + path into a new sprite at the slide's centre (none when the picture
    // cannot be loaded).
    void LoadSlide(MainMenuSlide& slide);
    // dt in seconds. The first update starts slide 0; a slide whose show and change times are
    // over gives way to the next (at once when its change time is 0 or less).
    void Update(float dt);
    void Draw(Graphics& g) override;

    const std::vector<MainMenuSlide>& GetSlides() const { return mSlides; }
    int GetCurrent() const { return mCurrent; }
    int GetNext() const { return mNext; }
    float GetTime() const { return mTime; }
    const std::shared_ptr<Velk::Grid2dMesh>& GetMesh() const { return mMesh; }

private:
    void StartSlide();

    std::shared_ptr<Velk::Grid2dMesh> mMesh;
    std::vector<MainMenuSlide> mSlides;
    float mTime = 0;
    int mCurrent = -1;
    int mNext = -1;
};

using Mesh2GridManagerPtr = boost::intrusive_ptr<Mesh2GridManager>;
