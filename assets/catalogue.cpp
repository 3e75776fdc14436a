#include "catalogue.h"

#include "backs.h"
#include "motifs.h"
#include "numbers.h"

// Within a set every face takes a palette colour of its own, matched to its
// motif where nature suggests one, so that colour, shape and count each
// tell the nine apart.
std::vector<CardSetDesign> shippedSets()
{
    using namespace Palette;
    return {
        {QStringLiteral("Default.zdk"), QStringLiteral("Formes (defaut)"), Backs::lattice,
         {{{Shapes::circle, SkyBlue},
           {Shapes::triangle, BluishGreen},
           {Shapes::heart, ReddishPurple},
           {Shapes::square, Blue},
           {Shapes::star, Yellow},
           {Shapes::diamond, Vermillion},
           {Shapes::spade, Black},
           {Shapes::hexagon, Orange},
           {Shapes::plus, Grey}}}},
        {QStringLiteral("Ocean.zdk"), QStringLiteral("Océan"), Backs::waves,
         {{{Sea::fish, Yellow},
           {Sea::whale, Blue},
           {Sea::starfish, Orange},
           {Sea::turtle, BluishGreen},
           {Sea::crab, Vermillion},
           {Sea::sailboat, SkyBlue},
           {Sea::jellyfish, ReddishPurple},
           {Sea::shell, Grey},
           {Sea::anchor, Black}}}},
        {QStringLiteral("Meteo.zdk"), QStringLiteral("Météo"), Backs::starrySky,
         {{{Weather::sun, Yellow},
           {Weather::cloud, Grey},
           {Weather::raindrop, SkyBlue},
           {Weather::lightning, Orange},
           {Weather::snowflake, Blue},
           {Weather::umbrella, Vermillion},
           {Weather::kite, BluishGreen},
           {Weather::thermometer, ReddishPurple},
           {Weather::moon, Black}}}},
        {QStringLiteral("Jardin.zdk"), QStringLiteral("Jardin d'été"), Backs::meadow,
         {{{Garden::flower, ReddishPurple},
           {Garden::ladybird, Vermillion},
           {Garden::leaf, BluishGreen},
           {Garden::bee, Yellow},
           {Garden::snail, Grey},
           {Garden::butterfly, Orange},
           {Garden::bird, SkyBlue},
           {Garden::wateringCan, Blue},
           {Garden::ant, Black}}}},
    };
}

// The digit and as many dots: a child says the number's name, counts the
// dots and finds that both say the same.
std::vector<PairSetDesign> shippedPairSets()
{
    return {
        {QStringLiteral("Nombres.zdk"), QStringLiteral("Nombres"), Backs::counting,
         QStringLiteral("Nombres"), Numbers::digitFace, Numbers::dotsFace, Numbers::word},
    };
}
