#pragma once

#include <string>

// The pictures of the demo's scenes. Each draws its picture and writes it to path; false when it
// cannot be written.
namespace Mkart {

class ArtCanvas;

// The lamp room at night seen from inside, 1024 x 768, opaque (JPEG).
bool DrawLampRoom(const std::string& path);
// The same room with the great lamp mended and lit on its pedestal, as the main menu's slide shows
// it (the level draws its lamp as objects of its own).
bool DrawLampRoomWithLamp(const std::string& path);
// The lamp's ribbed glass lens in its brass frame, 180 x 240 with alpha.
bool DrawLens(const std::string& path);
// The great lamp on its pedestal, 200 x 280 with alpha, at each step of its mending: the bare
// housing with an empty clockwork, its gear set, its prism lens fitted (still dark), and lit from
// within once it turns again.
enum class LampStage { Bare, Geared, Glazed, Lit };
bool DrawLampStage(const std::string& path, LampStage stage);
// The lamp at stage drawn into a 1024 x 768 canvas of the lamp room, where the level places it.
void PaintLampInRoom(ArtCanvas& canvas, LampStage stage);
// A brass gear of twelve teeth and four spokes, 96 x 96 with alpha, centred to turn about its middle.
bool DrawGear(const std::string& path);
// The lamp room's way down: a doorway on its right wall onto the top of the winding stair,
// 120 x 220 with alpha.
bool DrawLampRoomStairs(const std::string& path);
// The study's door out to the yard, standing ajar on the daylight, 110 x 230 with alpha.
bool DrawStudyYardDoor(const std::string& path);
// The maker's logo of the title screen: a brass ring emblem and the name on the deep sea blue,
// 1024 x 768, opaque.
bool DrawMakerLogo(const std::string& path);

// The keeper's study, 1024 x 768, opaque (JPEG): the desk with its drawer and lock, the diary,
// the tall clock, the shelf, the workbench, the stairs up and the trapdoor down, each where the
// study's level clicks it.
bool DrawStudy(const std::string& path);
// The same with the clock's pendulum hanging in its window, as the main menu's slide shows it (the
// level hangs its pendulum as an object of its own).
bool DrawStudyWithPendulum(const std::string& path);
// The hover glow of a thing of the study that is part of its picture (a hot spot w x h turned by
// angle degrees): a soft rim of lamp light around the spot, clear in the middle, centred in its
// picture as the level centres it on the spot.
bool DrawStudyHotspotGlow(const std::string& path, int w, int h, double angle);
// The desk's drawer pulled out over its dark opening, 220 x 120 with alpha.
bool DrawDrawerOpen(const std::string& path);
// The clock's face in its wooden case as its close-up shows it, 640 x 520, opaque: the bezel round
// the square well the nine tiles of its dial lie in.
bool DrawClockFace(const std::string& path);
// The workbench as its close-up shows it, 640 x 560, opaque: the bench top, the felt cloth the
// lens is fitted together on, and the keeper's tools round it.
bool DrawWorkbench(const std::string& path);

// The flooded cellar, 1024 x 768, opaque (JPEG): stone walls, the tank with the floating key, the
// net and the stairs.
bool DrawCellar(const std::string& path);
// The near arch the cellar is seen through, 1024 x 768 with alpha: its pillars at the sides, the
// vault's edge above and cobwebs in its corners.
bool DrawCellarFront(const std::string& path);
// The cellar's darkness laid over it until the flash light shines, 1024 x 768, nearly opaque.
bool DrawCellarDark(const std::string& path);
// The window mask of the picture overlays: white with a soft black round hole, 128 x 128.
bool DrawOrbMask(const std::string& path);
// The window mask of the colour overlays: white, see-through in a soft round hole, 128 x 128.
bool DrawColorOrb(const std::string& path);
// The flash light's beam, 96 x 512, vertical, brightest along its axis.
bool DrawRay(const std::string& path);
// The glowing orb at the end of the beam, 64 x 64.
bool DrawOrb(const std::string& path);
// The floating key of the cellar drawn at (x, y), scale 1 being its size in the cellar picture.
void FloatingKey(ArtCanvas& canvas, double x, double y, double scale);
// The cellar's net hanging on its pole, 120 x 300 with alpha.
bool DrawNet(const std::string& path);
// The net as the hand holds it, 96 x 96 with alpha.
bool DrawNetCarried(const std::string& path);
// The net closed round the floating key it lifts, 120 x 160 with alpha, centred on the key.
bool DrawNetWithKey(const std::string& path);
// Two gulls' wing beat as a strip of three 64 x 40 cels with alpha (wings up, level, down).
bool DrawGulls(const std::string& path);

} // namespace Mkart
