// The addresses of the outside services the program talks to. They are
// settings of the user (empty until set): the maker's download site, the
// championship download location, and the betting platform's agency and
// totalizer sites. A command whose address is empty says so and does not try.
#pragma once

#include <string>

namespace calvendo {

struct TIndirizziInternet {
  // Base address of the maker's download site ("https://host"): the index
  // file is its "/download/dwninfo.txt".
  std::string SitoAggiornamenti;
  // Base address of the championship package ("/CampionatiInter.zip" under it).
  std::string SitoCampionati;
  // The betting platform: the agency site (login and game pages) and the
  // totalizer site (ticket cancellations).
  std::string SitoMicrogame;
  std::string SitoTotalizzatore;
  friend bool operator==(const TIndirizziInternet&, const TIndirizziInternet&) = default;
};

}  // namespace calvendo
