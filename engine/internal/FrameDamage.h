#pragma once
// Drawing only what changed, on the off-screen software target. A frame's draw calls are recorded,
// compared tile by tile with the previous frame's, and only the tiles whose calls differ are cleared
// and drawn again, each call clipped to them; the rest of the surface still holds the same picture.
// A call whose pixels would change under a narrower clip (scaled or triangle draws) is never cut:
// the area drawn again grows to hold all of it. Windows always draw whole frames.
#include <SDL.h>

#include <cstdint>

namespace engine::internal {

struct DrawCommand {
    enum class Kind : uint8_t { Fill, Copy, CopyEx, Geometry };
    Kind kind = Kind::Fill;
    SDL_Texture* texture = nullptr;
    bool hasSrc = false;
    SDL_Rect src{};                            // texture pixels (Copy with hasSrc)
    SDL_FRect dst{};                           // screen pixels
    double angle = 0;                          // CopyEx, SDL's sense (clockwise)
    int flip = 0;                              // CopyEx, SDL_RendererFlip bits
    SDL_Color color{};                         // fill colour, or the texture's colour and alpha modulation
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // the texture's (or, untextured, the renderer's)
    const SDL_Vertex* vertices = nullptr;      // Geometry
    int vertexCount = 0;
};

// Starts recording the frame's draw calls when the target allows it (the off-screen software surface,
// drawn at scale 1 with no render target); false when calls are to be drawn at once as before.
bool BeginFrame();
bool Recording();
// Records one call with the renderer's clip as it is now (recording), or draws it at once.
void Submit(const DrawCommand& cmd);
// Draws the recorded frame's changes and stops recording.
void FinishFrame();
// The next recorded frame draws everything (the surface was drawn on, or may be, outside a frame).
void InvalidateFrame();

// Textures are told apart by a number given at creation, as a freed texture's address comes back.
void NoteTextureCreated(SDL_Texture* texture);
// Destroys a texture; while a frame is being recorded, after that frame is drawn.
void DestroyTexture(SDL_Texture* texture);
// Forgets the target and every texture: the renderer is going away.
void ResetFrameDamage();

}  // namespace engine::internal
