// The rules' movie list, which the rules read without playing a movie: it
// stays in the graphics library while the players go to the movie library.
#include <strings.h>

#include "graphics/movie/movie_play.h"

DynamicVectorClass<const char*> MovieNames;

int32_t Movie_From_Name(const char* name)
{
    if (name == nullptr || strcasecmp(name, "<none>") == 0) {
        return -1;
    }
    for (int32_t i = 0; i < MovieNames.Count(); ++i) {
        if (MovieNames[i] != nullptr && strcasecmp(MovieNames[i], name) == 0) {
            return i;
        }
    }
    return -1;
}
