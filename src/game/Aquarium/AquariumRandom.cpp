/*
 * Builds the shared generator on the first call, seeded with 7.
 */
#include "game/Aquarium/AquariumRandom.h"

RandomGenerator& AquariumRandom()
{
    static RandomGenerator generator(7);
    return generator;
}
