/*
 * Test conditions that plug into the conditions manager. TProvaSegni counts the twelve sign
 * positions holding a given sign and the longest run of them. TProvaQuota measures the share of
 * played positions with sign 2. TProvaPuntiTra and TProvaGemello read per-group counters from the
 * manager's context. Each class passes its measure to its score object for verification, debug
 * output, link searches, saving, loading and copying, always writing the base fields before its
 * own. FabbricaProva maps condition codes to these classes, RiempiEsempio fills a section with a
 * varied sample, and the byte helpers read or rewrite whole files.
 */
#include "tests/ProvaCondizioni.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace calvendo::test {

namespace {

// The twelve sign positions of sections 1 and 2 in the order runs are counted, so positions 6 and
// 11 are neighbours for a run.
constexpr std::array<int, 12> kPosizioniSegni = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};

}  // namespace

// Example with sign kSegno1 and positions 1 to 6 holding 1, 1, X, 1, 1, 1 and nothing else: numero
// is 5 and consecutivi is 3. The run would go on if position 11 also held a 1.
void MisuraSegni(const T_Colonna& c, std::uint8_t segno, int& numero, int& consecutivi) {
  numero = 0;
  consecutivi = 0;
  int serie = 0;
  for (int pos : kPosizioniSegni) {
    // A position holding several signs counts toward every sign it holds.
    if ((c.Segni[pos] & segno) != 0) {
      ++numero;
      consecutivi = std::max(consecutivi, ++serie);
    } else {
      serie = 0;
    }
  }
}

T_Colonna ColonnaSegni(std::string_view segni) {
  T_Colonna c{};
  // Characters past the twelfth are ignored, and any character other than 1, X or 2 leaves its
  // position empty.
  for (std::size_t i = 0; i < segni.size() && i < kPosizioniSegni.size(); ++i) {
    const char s = segni[i];
    c.Segni[kPosizioniSegni[i]] = s == '1' ? kSegno1 : s == 'X' ? kSegnoX : s == '2' ? kSegno2 : 0;
  }
  // Every built column gets the lowest bit on each of the three exact-score slots.
  for (int k = 1; k <= 3; ++k) c.Risultati[k] = 1;
  return c;
}

// Only positions with some mark count as played, and a multi-sign position that includes 2 counts
// as a 2. Example: marks 1, 2 and X2 give 2 / 3.
double QuotaSegni2(const T_Colonna& c) {
  int giocate = 0, due = 0;
  for (int pos : kPosizioniSegni) {
    if (c.Segni[pos] == 0) continue;
    ++giocate;
    if ((c.Segni[pos] & kSegno2) != 0) ++due;
  }
  // With no played position the share is 0.0, not a division by zero.
  return giocate == 0 ? 0.0 : static_cast<double>(due) / giocate;
}

// Both ends da and a are included.
void Imposta(T_Punteggio_Common& p, bool pt, int da, int a, std::uint8_t stato,
             std::uint8_t livello) {
  for (int v = da; v <= a; ++v) p.ImpostaStato(pt, v, stato, livello);
}

// ---------------------------------------------------------------------------

TProvaSegni::TProvaSegni(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome,
                         std::uint8_t segno)
    : T_Cond_Common(gestore, codice, std::move(nome)),
      Segno(segno),
      Punti(0, 12, 12,
            segno == kSegno1   ? "Segni 1"
            : segno == kSegnoX ? "Segni X"
                               : "Segni 2",
            true, gestore.Link(), &gestore) {}

bool TProvaSegni::ColonnaValida() {
  int n = 0, cons = 0;
  MisuraSegni(ColonnaLavoro(), Segno, n, cons);
  // The measure is added to the Tra and Gemelli accumulators before the verdict, so every column
  // checked feeds them, including the ones then rejected.
  if (LocCondizionamenti().PuntiTraUsato()) Punti.AggiungePunteggioTra(n, cons);
  if (LocCondizionamenti().GemelliTraUsato()) Punti.AggiungePunteggioGemello(n, cons);
  return Punti.VerificaPunteggio(n, cons);
}

// The same measure as ColonnaValida, but nothing is added to the accumulators.
void TProvaSegni::DebugColonna() {
  int n = 0, cons = 0;
  MisuraSegni(ColonnaLavoro(), Segno, n, cons);
  Punti.DebugPunteggio(n, cons, nullptr, nullptr, this);
}

void TProvaSegni::ImpostaCampiUtilizzati() {
  // Usato is derived from Attivo inside the score object, and Utilizzato then copies it.
  Punti.ImpostaUsato(Attivo);
  Utilizzato = Punti.Usato;
}

bool TProvaSegni::Salva(TFileBinario& f) const {
  // The && chain stops at the first failed write. The order, base fields then Segno then Punti, is
  // the order Carica reads back.
  return T_Cond_Common::Salva(f) && f.Scrivi(Segno) && Punti.Salva(f);
}

bool TProvaSegni::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && f.Leggi(Segno) && Punti.Carica(f);
}

void TProvaSegni::Copia(const T_Cond_Common& s) {
  T_Cond_Common::Copia(s);
  // The reference dynamic_cast throws std::bad_cast when the source is not a TProvaSegni.
  const auto& o = dynamic_cast<const TProvaSegni&>(s);
  Segno = o.Segno;
  Punti.Copia(o.Punti);
}

void TProvaSegni::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                  int tra) {
  Punti.AggiungiLinkTra(esame, isLink, ptr, Punti.Nome, link, tra);
}

// ---------------------------------------------------------------------------

TProvaQuota::TProvaQuota(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome)
    : T_Cond_Common(gestore, codice, std::move(nome)), Quota("Quota 2", &gestore, gestore.Link()) {}

bool TProvaQuota::ColonnaValida() {
  return Quota.VerificaPunteggio(QuotaSegni2(ColonnaLavoro()));
}

void TProvaQuota::DebugColonna() {
  Quota.DebugPunteggio(nullptr, nullptr, this, QuotaSegni2(ColonnaLavoro()));
}

void TProvaQuota::ImpostaCampiUtilizzati() {
  Quota.ImpostaUsato(Attivo);
  Utilizzato = Quota.Usato;
}

bool TProvaQuota::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && Quota.Salva(f);
}

bool TProvaQuota::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && Quota.Carica(f);
}

void TProvaQuota::Copia(const T_Cond_Common& s) {
  T_Cond_Common::Copia(s);
  Quota.Copia(dynamic_cast<const TProvaQuota&>(s).Quota);
}

void TProvaQuota::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                  int /*tra*/) {
  // Interval sets take part in the link searches only.
  if (isLink) Quota.AggiungiLink(esame, link, ptr, Quota.Nome);
}

// ---------------------------------------------------------------------------

TProvaPuntiTra::TProvaPuntiTra(T_GestoreCondizionamenti& gestore, std::uint8_t codice,
                               std::string nome)
    : T_Cond_Common(gestore, codice, std::move(nome)),
      Somma(0, 200, 200, "Somma", false, gestore.Link(), &gestore) {}

int TProvaPuntiTra::Misura() const {
  // A Gruppo outside 1..30 measures 0 instead of indexing the context's counters, which are read
  // from index 1.
  if (Gruppo < 1 || Gruppo > 30) return 0;
  return LocCondizionamenti().Contesto().ContatoriTra[Gruppo];
}

bool TProvaPuntiTra::ColonnaValida() {
  return Somma.VerificaPunteggio(Misura(), 0);
}

void TProvaPuntiTra::DebugColonna() {
  Somma.DebugPunteggio(Misura(), 0, nullptr, nullptr, this);
}

void TProvaPuntiTra::ImpostaCampiUtilizzati() {
  Somma.ImpostaUsato(Attivo);
  Utilizzato = Somma.Usato;
}

bool TProvaPuntiTra::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && f.Scrivi(Gruppo) && Somma.Salva(f);
}

bool TProvaPuntiTra::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && f.Leggi(Gruppo) && Somma.Carica(f);
}

void TProvaPuntiTra::Copia(const T_Cond_Common& s) {
  T_Cond_Common::Copia(s);
  const auto& o = dynamic_cast<const TProvaPuntiTra&>(s);
  Gruppo = o.Gruppo;
  Somma.Copia(o.Somma);
}

void TProvaPuntiTra::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                                     char link, int tra) {
  Somma.AggiungiLinkTra(esame, isLink, ptr, Somma.Nome, link, tra);
}

// ---------------------------------------------------------------------------

TProvaGemello::TProvaGemello(T_GestoreCondizionamenti& gestore, std::uint8_t codice,
                             std::string nome)
    : T_Cond_Common(gestore, codice, std::move(nome)),
      Gemelli(0, 30, 30, "Gemelli", false, gestore.Link(), &gestore) {}

int TProvaGemello::Misura() const {
  if (Gruppo < 1 || Gruppo > 30) return 0;
  const auto& conteggi = LocCondizionamenti().Contesto().GemelliTraCounter[Gruppo];
  // The measure is the largest counter of the group, not their sum.
  return *std::max_element(conteggi.begin(), conteggi.end());
}

bool TProvaGemello::ColonnaValida() {
  return Gemelli.VerificaPunteggio(Misura(), 0);
}

void TProvaGemello::DebugColonna() {
  Gemelli.DebugPunteggio(Misura(), 0, nullptr, nullptr, this);
}

void TProvaGemello::ImpostaCampiUtilizzati() {
  Gemelli.ImpostaUsato(Attivo);
  Utilizzato = Gemelli.Usato;
}

bool TProvaGemello::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && f.Scrivi(Gruppo) && Gemelli.Salva(f);
}

bool TProvaGemello::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && f.Leggi(Gruppo) && Gemelli.Carica(f);
}

void TProvaGemello::Copia(const T_Cond_Common& s) {
  T_Cond_Common::Copia(s);
  const auto& o = dynamic_cast<const TProvaGemello&>(s);
  Gruppo = o.Gruppo;
  Gemelli.Copia(o.Gemelli);
}

void TProvaGemello::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                                    char link, int tra) {
  Gemelli.AggiungiLinkTra(esame, isLink, ptr, Gemelli.Nome, link, tra);
}

// ---------------------------------------------------------------------------

TFabbricaCondizioni FabbricaProva(std::initializer_list<std::uint8_t> senza) {
  // Every code is registered unless it appears in senza. FabbricaProva({17}), for example, builds
  // a factory with no creator for code 17.
  TFabbricaCondizioni f;
  auto registra = [&](std::uint8_t codice, TCreaCondizione crea) {
    if (std::find(senza.begin(), senza.end(), codice) == senza.end()) {
      f.Registra(codice, std::move(crea));
    }
  };
  auto segni = [&](std::uint8_t codice, const char* nome, std::uint8_t segno) {
    // The creator captures codice, nome and segno by value, because it is stored in the factory
    // and called long after this helper returns.
    registra(codice, [=](T_GestoreCondizionamenti& g) {
      return std::make_unique<TProvaSegni>(g, codice, nome, segno);
    });
  };
  auto gruppo = [&](std::uint8_t codice, const char* nome) {
    registra(codice, [=](T_GestoreCondizionamenti& g) {
      return std::make_unique<TProvaGruppo>(g, codice, nome);
    });
  };
  // Codes 1, 2, 4, 13 to 15, 35 to 39, 41 and 42 make TProvaSegni. Codes 5 to 12 and 16 make
  // groups. Code 3 makes the quota condition, 17 the Tra sum and 40 the twin count. The names are
  // only labels.
  segni(1, "Numero di Segni", kSegno1);
  segni(2, "Pari e Dispari", kSegnoX);
  registra(3, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<TProvaQuota>(g, 3, "Simmetrie");
  });
  segni(4, "Interruzioni", kSegno2);
  gruppo(5, "Gruppo Ripetizioni");
  gruppo(6, "Gruppo Consecutività");
  gruppo(7, "Gruppo Sequele");
  gruppo(8, "Gruppo Valori");
  gruppo(9, "Gruppo Percentuali");
  gruppo(10, "Gruppo Punti SquadraPartita");
  gruppo(11, "Gr. Colonne Filtro");
  gruppo(12, "Quadro");
  segni(13, "Somme Ritardi e IC", kSegno1);
  segni(14, "Distanza Segni", kSegnoX);
  segni(15, "Condizioni Preset", kSegno2);
  gruppo(16, "Gruppo Gemelli Tra");
  registra(17, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<TProvaPuntiTra>(g, 17, "Punti Tra");
  });
  segni(35, "Sequele", kSegno1);
  segni(36, "Valori", kSegno1);
  segni(37, "Percentuali", kSegno1);
  segni(38, "Consecutività Differenziata", kSegno1);
  segni(39, "Colonna Filtro", kSegno1);
  registra(40, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<TProvaGemello>(g, 40, "Gemelli Tra");
  });
  segni(41, "Ripetizioni", kSegno1);
  segni(42, "Punti Squadra", kSegno1);
  return f;
}

// ---------------------------------------------------------------------------

bool SalvaSezione(const TCondizionamenti& s, TFileBinario& f, std::string* errore) {
  // The manager, then Link, then SuperLink. CaricaSezione reads in the same order, and both stop
  // at the first failure.
  return s.Gestore.Salva(f, errore) && s.Link.Salva(f) && s.SuperLink.Salva(f);
}

bool CaricaSezione(TCondizionamenti& s, TFileBinario& f) {
  return s.Gestore.Carica(f) && s.Link.Carica(f) && s.SuperLink.Carica(f);
}

// Gives the section accepted and recovery states at two levels, link codes, inactive conditions,
// groups holding elements, a Quadro nested with a group, and link and super-link settings.
void RiempiEsempio(TCondizionamenti& s) {
  T_GestoreCondizionamenti& g = s.Gestore;

  auto& uno = Cond<TProvaSegni>(g, 1);
  Imposta(uno.Punti, true, 3, 6, kAccettato);
  uno.Punti.ImpostaStato(true, 7, kRecupero, 1);
  uno.Punti.ImpostaStato(true, 2, kRecupero, 2);
  uno.Punti.ImpostaStato(true, 14, kAccettato);  // beyond the measure, still stored
  uno.Punti.Pt.TraCode = 1;
  Imposta(uno.Punti, false, 0, 3, kAccettato);
  uno.Punti.ImpostaStato(false, 4, kRecupero, 1);
  uno.Punti.Cs.LinkCode = 'B';
  uno.Punti.Campo = {2, 9};

  auto& x = Cond<TProvaSegni>(g, 2);
  Imposta(x.Punti, true, 2, 6, kAccettato);
  x.Punti.Pt.TraCode = 1;
  x.Attivo = false;

  auto& quota = Cond<TProvaQuota>(g, 3);
  quota.Quota.Dati[0] = {0.0, 0.25, 1, 0};
  quota.Quota.Dati[1] = {0.25, 0.5, 2, 3};
  quota.Quota.Dati[2] = {-1.5e-7, 1e30, 1, 0};  // beyond the count: stored, never searched
  quota.Quota.NumeroDiIntervalli = 2;
  quota.Quota.LinkCode = 'C';

  // Allocates a condition by code through the manager and casts it to TProvaSegni, which throws
  // for any other class. It sets the sign, accepts da..a on the Pt side and sets Attivo. It
  // returns the owning pointer, which the caller moves into a group.
  auto elemento = [&](int codice, std::uint8_t segno, int da, int a, bool attivo) {
    auto e = g.Codice2PtrAllocato(static_cast<std::uint8_t>(codice));
    auto& segni = dynamic_cast<TProvaSegni&>(*e);
    segni.Segno = segno;
    Imposta(segni.Punti, true, da, a, kAccettato);
    segni.Attivo = attivo;
    return e;
  };
  auto& sequele = Cond<TProvaGruppo>(g, 7);
  // Three elements with the same code 35 and different signs, the middle one inactive.
  sequele.Lista.AggiungeCondizione(elemento(35, kSegno1, 2, 8, true));
  sequele.Lista.AggiungeCondizione(elemento(35, kSegnoX, 1, 7, false));
  sequele.Lista.AggiungeCondizione(elemento(35, kSegno2, 0, 9, true));
  Cond<TProvaGruppo>(g, 5).Lista.AggiungeCondizione(elemento(41, kSegno1, 0, 12, true));

  auto gemello = g.Codice2PtrAllocato(40);
  // Code 40 is registered as TProvaGemello, so this cast holds with the full factory.
  Imposta(dynamic_cast<TProvaGemello&>(*gemello).Gemelli, true, 0, 1, kAccettato);
  Cond<TProvaGruppo>(g, 16).Lista.AggiungeCondizione(std::move(gemello));

  // A Quadro holding a group and a single condition.
  auto interno = g.Codice2PtrAllocato(7);
  // The inner group is filled before it is moved into the Quadro's list.
  dynamic_cast<TProvaGruppo&>(*interno).Lista.AggiungeCondizione(elemento(35, kSegno1, 4, 5, true));
  auto& quadro = Cond<TProvaGruppo>(g, 12);
  quadro.Lista.AggiungeCondizione(std::move(interno));
  quadro.Lista.AggiungeCondizione(elemento(1, kSegnoX, 0, 3, true));

  auto& tra = Cond<TProvaPuntiTra>(g, 17);
  Imposta(tra.Somma, true, 0, 20, kAccettato);

  Imposta(s.Link.Rec('A')->ErroriTotaliAmmessi, true, 0, 2, kAccettato);
  Imposta(*s.Link.ErroriTotaliAmmessiLinks, true, 0, 5, kAccettato);

  // front() needs the super-link list to hold an entry already. AggiungiSuperLink appends one, so
  // back() is then the new entry.
  T_SuperLink_Common& primo = *s.SuperLink.ListaSuperLink.front();
  primo.LinkSelezionate[0] = primo.LinkSelezionate[1] = true;
  Imposta(primo.Livelli, true, 1, 2, kAccettato);
  Imposta(primo.ErroriAmmessi, true, 0, 1, kAccettato);
  s.SuperLink.AggiungiSuperLink();
  T_SuperLink_Common& secondo = *s.SuperLink.ListaSuperLink.back();
  secondo.LinkSelezionate[2] = true;
  secondo.Livelli.ImpostaStato(true, 3, kAccettato);
  Imposta(secondo.ErroriAmmessi, true, 0, 3, kAccettato);
  secondo.Attivo = false;
}

std::vector<std::uint8_t> ByteDelFile(const std::filesystem::path& percorso) {
  // A file that cannot be opened yields an empty vector.
  std::ifstream in(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScriviByte(const std::filesystem::path& percorso, const std::vector<std::uint8_t>& dati) {
  // trunc replaces any earlier content, so the file ends up holding exactly these bytes.
  std::ofstream out(percorso, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(dati.data()), static_cast<std::streamsize>(dati.size()));
}

}  // namespace calvendo::test
