// sfxgen RECIPE.json OUT.wav — synthesises one sound recipe into a 44.1 kHz 16-bit WAV file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/sfxgen/Recipe.h"
#include "tools/sfxgen/Wav.h"

// Returns 2 for a wrong argument count, 1 when opening, parsing or writing fails, and 0 on
// success. Parsing and rendering both finish before WriteWavFile starts, so a RecipeError leaves
// an existing output file untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen RECIPE.json OUT.wav\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "sfxgen: error: %s: cannot open\n", in.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        // The stem drops directory and extension, so "sounds/door.json" passes "door" as the
        // second argument.
        sfxgen::Recipe recipe = sfxgen::ParseRecipe(text.str(), std::filesystem::path(in).stem().string());
        std::string error;
        if (!sfxgen::WriteWavFile(out, sfxgen::Render(recipe), error)) {
            std::fprintf(stderr, "sfxgen: error: %s: %s\n", in.c_str(), error.c_str());
            return 1;
        }
    } catch (const sfxgen::RecipeError& e) {
        std::fprintf(stderr, "sfxgen: error: %s: %s\n", in.c_str(), e.what());
        return 1;
    }
    return 0;
}
