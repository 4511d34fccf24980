// Entries that explain a refusal, and the search for the score sets that use
// a link or a TRA group.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace calvendo {

class T_Cond_Common;
class T_GestoreCondizionamenti;

// One entry of the list of wrong conditions shown by the debugging windows:
// a refused value (or, in test mode, any evaluated value).
struct TErrore {
  explicit TErrore(T_Cond_Common* ptr = nullptr) : ObjPtr(ptr) {}
  T_Cond_Common* ObjPtr;  // the condition, or none for the totals of links
  std::string NomeCond;
  std::string NomePt;
  std::string Punteggio;  // the measured value as text
};

struct TElemTraLink {
  TElemTraLink(std::string n, T_Cond_Common* ptr) : Nome(std::move(n)), ObjPtr(ptr) {}
  std::string Nome;  // the set's label, " - Consecutività" added for the consecutives part
  T_Cond_Common* ObjPtr;
};

// Result of a usage search: the score sets that use link Link (or TRA group
// Tra). For a link, Max is the sum of the distinct recovery levels found (the
// most errors the link can recover); for a group, Min and Max are the smallest
// and largest sums the group can take.
class TEsameTraLink {
 public:
  std::vector<TElemTraLink> DestList;
  int Min = 0;
  int Max = 0;
  std::array<bool, 256> LivelliUtilizzati{};  // levels 1..255 found

  void Cerca(T_GestoreCondizionamenti& condizionamenti, bool isLink, char link, int tra);
  // Marks a level; true when it was not marked before.
  bool SegnaLivello(int livello);
};

}  // namespace calvendo
