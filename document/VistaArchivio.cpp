/*
 * Builds the archive view that the system's conditions see. A TCostruttore first adds, for each
 * chosen family, the view's column headers together with a measuring closure that works on a
 * private copy of the matching condition. CostruisciVistaArchivio then walks the archive's
 * contests and skips those the contest class refuses. On each remaining winning column, masked
 * when asked, it runs every closure in the order they were added, so each row's cells line up with
 * the headers. The manager's work column and its IsArchivio flag are put back at the end.
 * PiedeVista folds each column's present cells into an average, minimum or maximum.
 */
#include "document/VistaArchivio.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniValori.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/MisureSegni.h"
#include "document/Sistema.h"
#include "model/Colonna.h"

namespace calvendo {

namespace {

// Indices into the manager's fixed ListaCondizioni. Some hold a single condition (signs, parity,
// symmetries, interruptions, distances, delays and IC). Others hold a group whose elements
// Elementi lists (repetitions, values, percentages, team points).
constexpr int kNumeroDiSegni = 1, kPariDispari = 2, kSimmetrie = 3, kInterruzioni = 4,
              kRipetizioni = 5, kValori = 8, kPercentuali = 9, kPuntiSquadra = 10, kRitardiIC = 13,
              kDistanze = 14;

// A part (pt or cs) of a score set is judged only when both the set and that part are in use. Any
// state other than kRifiutato counts as accepted, so a value in recovery still gives 1.
int Giudizio(const T_Punteggio& set, const T_Dati& parte, int valore) {
  if (!set.Usato || !parte.Usato) return 0;
  return parte.Stato(valore) != kRifiutato ? 1 : -1;
}

// For interval sets, CercaFascia picks the interval holding the value. A negative result or an
// interval whose Stato is 0 gives -1.
int Giudizio(const T_PunteggioInt_Common& set, double valore) {
  if (!set.Usato) return 0;
  const int fascia = set.CercaFascia(valore);
  return fascia >= 0 && set.Dati[static_cast<std::size_t>(fascia)].Stato != 0 ? 1 : -1;
}

// A measured cell is always present. Absent cells are built as TCellaVista{} by the callers.
TCellaVista Cella(double valore, int giudizio = 0) {
  return TCellaVista{true, valore, giudizio};
}

// The copy of a condition of the system, measured without touching it.
std::unique_ptr<T_Cond_Common> Copia(T_GestoreCondizionamenti& g, const T_Cond_Common& c) {
  // The factory builds a fresh object of the same code, so its class matches the original's.
  // Attivo is set from the original after Copia, and ImpostaCampiUtilizzati runs last so it sees
  // the copied fields. A code the factory cannot build gives null, and every caller then skips
  // that family.
  std::unique_ptr<T_Cond_Common> copia = g.Codice2PtrAllocato(c.Codice);
  if (!copia) return nullptr;
  copia->Copia(c);
  copia->Attivo = c.Attivo;
  copia->ImpostaCampiUtilizzati();
  return copia;
}

// The elements of a group of the fixed list (none when it is not a group).
std::vector<const T_Cond_Common*> Elementi(const T_GestoreCondizionamenti& g, int indice) {
  // The pointers stay owned by the group inside the manager's list. They are only read here, to be
  // copied by TCostruttore.
  std::vector<const T_Cond_Common*> r;
  const auto* gruppo =
      dynamic_cast<const T_CondizionatoreMultiplo*>(g.ListaCondizioni[indice].get());
  if (gruppo == nullptr) return r;
  for (const auto& e : gruppo->Lista.Elementi()) r.push_back(e.get());
  return r;
}

// One family's measuring of a column: it appends its cells in the order of
// its columns. k is the contest's archive index.
using TMisuratore = std::function<void(const T_Colonna& col, int k, std::vector<TCellaVista>&)>;

// Pairs headers with measurers. Each method adds exactly as many headers as its closure pushes
// cells on every call, and adds nothing when the copy has the wrong class. This keeps cell j of
// every row under Colonne[j].
class TCostruttore {
 public:
  TCostruttore(T_Sistema& sistema, TVistaArchivio& vista)
      : g_(sistema.Condizionamenti().Gestore), vista_(vista) {}

  void Colonna(TFamigliaVista f, std::string titolo, bool reale = false) {
    vista_.Colonne.push_back(TColonnaVista{f, std::move(titolo), reale});
  }

  // Every score set of a sign-pattern or team-points condition: pt, and cs
  // when the set has consecutives.
  void Misure(TFamigliaVista f, const T_Cond_Common& origine, const std::string& prefisso) {
    // The copy is held in a shared_ptr because std::function needs a copyable closure; m points
    // into that copy and lives as long as the closure does.
    std::shared_ptr<T_Cond_Common> copia = Copia(g_, origine);
    auto* m = dynamic_cast<T_CondizioneMisure*>(copia.get());
    if (m == nullptr) return;
    for (int i = 0; i < m->NumeroSet(); ++i) {
      const T_Punteggio& set = m->Set(i);
      Colonna(f, prefisso + set.Nome + " pt");
      if (set.UsaConsecutivita) Colonna(f, prefisso + set.Nome + " cs");
    }
    // This family measures through the manager's context. The closure overwrites ColonnaLavoro
    // with each contest's column, which is why CostruisciVistaArchivio saves and restores it.
    misuratori_.push_back([this, copia, m](const T_Colonna& col, int, std::vector<TCellaVista>& c) {
      g_.Contesto().ColonnaLavoro = col;
      std::vector<TMisura> misure(static_cast<std::size_t>(m->NumeroSet()));
      m->Misura(true, misure);
      for (int i = 0; i < m->NumeroSet(); ++i) {
        const T_Punteggio& set = m->Set(i);
        const TMisura& x = misure[static_cast<std::size_t>(i)];
        c.push_back(Cella(x.Pt, Giudizio(set, set.Pt, x.Pt)));
        if (set.UsaConsecutivita) c.push_back(Cella(x.Cs, Giudizio(set, set.Cs, x.Cs)));
      }
    });
  }

  void Valori(TFamigliaVista f, const T_Cond_Common& origine, const std::string& titolo) {
    std::shared_ptr<T_Cond_Common> copia = Copia(g_, origine);
    auto* v = dynamic_cast<T_CondValori*>(copia.get());
    if (v == nullptr) return;
    Colonna(f, titolo, true);
    // The value starts at 0 before AnalizzaColonna fills it. The judgement uses the copy's own
    // ValoriAmmessi intervals.
    misuratori_.push_back([copia, v](const T_Colonna& col, int, std::vector<TCellaVista>& c) {
      double valore = 0;
      v->AnalizzaColonna(col, valore);
      c.push_back(Cella(valore, Giudizio(v->ValoriAmmessi, valore)));
    });
  }

  void Ripetizioni(const T_Cond_Common& origine, const std::string& prefisso) {
    std::shared_ptr<T_Cond_Common> copia = Copia(g_, origine);
    auto* r = dynamic_cast<T_Ripetizioni*>(copia.get());
    if (r == nullptr) return;
    const auto f = TFamigliaVista::Ripetizioni;
    // TipoSomma is read at build time to choose the headers. The closure reads the same flag on
    // the private copy, so headers and cells agree.
    if (r->TipoSomma) {
      Colonna(f, prefisso + "Somma Rip.");
    } else {
      for (const std::int32_t d : r->ConcorsiPrecedenti) {
        Colonna(f, prefisso + "Rip. " + std::to_string(d) + " pt");
        Colonna(f, prefisso + "Rip. " + std::to_string(d) + " cs");
      }
    }
    misuratori_.push_back([copia, r](const T_Colonna& col, int k, std::vector<TCellaVista>& c) {
      if (r->TipoSomma) {
        // Only distances that reach an earlier contest count in the sum.
        const bool qualcuno =
            std::any_of(r->ConcorsiPrecedenti.begin(), r->ConcorsiPrecedenti.end(),
                        [k](std::int32_t d) { return d >= 1 && k >= d; });
        // The sum is computed even when no distance reaches back, but it is then shown as an
        // absent cell. With ConcorsiPrecedenti {1, 3}: at k = 0 nothing qualifies and the cell is
        // empty; at k = 2 distance 1 qualifies and the sum is shown.
        int somma = 0;
        r->AnalizzaColonnaSomma(col, k, somma);
        c.push_back(qualcuno ? Cella(somma, Giudizio(r->Somma, somma)) : TCellaVista{});
        return;
      }
      for (const std::int32_t d : r->ConcorsiPrecedenti) {
        // No contest lies d places back, for example k = 2 with d = 3. Two empty cells still keep
        // the pt and cs columns aligned.
        if (d < 1 || k < d) {
          c.push_back(TCellaVista{});
          c.push_back(TCellaVista{});
          continue;
        }
        int pt = 0, cs = 0;
        // AnalizzaColonnaPunti takes cs before pt.
        r->AnalizzaColonnaPunti(col, k, cs, pt, d);
        c.push_back(Cella(pt, Giudizio(r->Punti, r->Punti.Pt, pt)));
        c.push_back(Cella(cs, Giudizio(r->Punti, r->Punti.Cs, cs)));
      }
    });
  }

  void RitardiIC(const T_Cond_Common& origine, const T_ArchivioColonne& archivio) {
    std::shared_ptr<T_Cond_Common> copia = Copia(g_, origine);
    auto* r = dynamic_cast<T_Ritardi_IC*>(copia.get());
    if (r == nullptr) return;
    const auto f = TFamigliaVista::RitardiIC;
    Colonna(f, "Somma Ritardi");
    Colonna(f, "Somma IC", true);
    // The trackers start empty and learn each contest after it is measured.
    for (T_FrequenzeRitardi& t : r->FreqRitSegni) t.Inizializza(4);
    misuratori_.push_back(
        [copia, r, &archivio](const T_Colonna& col, int k, std::vector<TCellaVista>& c) {
          double ic = 0;
          int ritardi = 0;
          // The column is measured before contest k's winning signs are added. Each row is
          // therefore judged by trackers that know only the rows measured before it. Contests
          // skipped by the class never feed them, and the trackers always learn the full winning
          // column, even when the view masks it.
          r->AnalizzaColonna(col, true, ic, ritardi);
          c.push_back(Cella(ritardi, Giudizio(r->SommaRitardi, ritardi)));
          c.push_back(Cella(ic, Giudizio(r->SommaIC, ic)));
          const T_Colonna& vincente = archivio.Concorso(k).Colonna;
          // Positions 1 to 20, the same range Mascherata walks.
          for (std::size_t i = 1; i <= 20; ++i) {
            r->FreqRitSegni[i].AggiungePunteggio(vincente.Segni[i], 0, true);
          }
        });
  }

  // The runs are measured on the played signs alone, tied to no condition. Their cells always have
  // a value and are never judged.
  void Sequenze(TFamigliaVista f, int lunghezza, const std::string& nome) {
    Colonna(f, nome + " pt");
    Colonna(f, nome + " cs");
    misuratori_.push_back([lunghezza](const T_Colonna& col, int, std::vector<TCellaVista>& c) {
      int pres = 0, cons = 0;
      MisuraSequela(SequenzaGiocata(col), 6, lunghezza, lunghezza, 1, T_Colonna{}, pres, cons);
      c.push_back(Cella(pres));
      c.push_back(Cella(cons));
    });
  }

  // Runs the closures in the order their headers were added. It is const only toward the builder;
  // the closures change their copies and the manager's work column.
  void Misura(const T_Colonna& col, int k, std::vector<TCellaVista>& celle) const {
    for (const TMisuratore& m : misuratori_) m(col, k, celle);
  }

 private:
  T_GestoreCondizionamenti& g_;
  TVistaArchivio& vista_;
  std::vector<TMisuratore> misuratori_;
};

// "" for a single element, "2: " for the second of several.
std::string Prefisso(std::size_t i, std::size_t n) {
  return n > 1 ? std::to_string(i + 1) + ": " : std::string();
}

// Only positions 1 to 20 are masked. For example, with a forecast that plays only positions 1 and
// 2, every other sign becomes 0. Risultati are left as they are; TestoColonnaVista filters the
// exact-score matches itself.
T_Colonna Mascherata(const T_Colonna& vincente, const T_Colonna& pronostico) {
  T_Colonna c = vincente;
  for (int p = 1; p <= 20; ++p) {
    if (pronostico.Segni[p] == 0) c.Segni[p] = 0;
  }
  return c;
}

// Puts the manager's work column back when the view is done.
class TColonnaLavoroSalvata {
 public:
  explicit TColonnaLavoroSalvata(T_GestoreCondizionamenti& g)
      : g_(g), salvata_(g.Contesto().ColonnaLavoro) {}
  ~TColonnaLavoroSalvata() { g_.Contesto().ColonnaLavoro = salvata_; }
  TColonnaLavoroSalvata(const TColonnaLavoroSalvata&) = delete;
  TColonnaLavoroSalvata& operator=(const TColonnaLavoroSalvata&) = delete;

 private:
  T_GestoreCondizionamenti& g_;
  T_Colonna salvata_;
};

}  // namespace

// Gives an empty string when there is no archive or the index is outside 0 to NumeroDiConcorsi() -
// 1.
std::string TestoColonnaVista(const T_Sistema& sistema, int indice, bool soloPronostico) {
  const T_ArchivioColonne* archivio = sistema.Condizionamenti().Gestore.Ambiente().Archivio();
  if (archivio == nullptr || indice < 0 || indice >= archivio->NumeroDiConcorsi()) return {};
  const T_Concorso& c = archivio->Concorso(indice);
  const T_Colonna col = soloPronostico ? Mascherata(c.Colonna, sistema.Pronostico) : c.Colonna;
  std::string t = ColonnaToStr(col) + " ";
  for (int partita = 1; partita <= 3; ++partita) {
    if (soloPronostico && sistema.Pronostico.Risultati[partita] == 0) continue;
    // Exact-score matches sit at Schedina positions 21 to 23, which match Pronostico.Risultati
    // indices 1 to 3.
    const T_PartitaConcorso& p = c.Schedina[20 + partita];
    std::string nome =
        p.GolPresenti
            ? std::string(
                  NomiRisultati[static_cast<std::size_t>(CodiceRisultato(p.GolCasa, p.GolFuori))])
            : std::string();
    // Pads or cuts each outcome to 4 characters, so a missing score still takes four blanks and
    // the columns of text line up.
    nome.resize(4, ' ');
    t += nome;
  }
  return t;
}

// Families are added in a fixed order, and that order is the order of the columns. A missing
// archive returns an empty view before anything in the manager is touched. IsArchivio is cleared
// while measuring and restored before the final return, which a cancel also reaches through break.
TVistaArchivio CostruisciVistaArchivio(T_Sistema& sistema, const TOpzioniVista& opzioni,
                                       IProgresso* progresso) {
  TVistaArchivio vista;
  T_GestoreCondizionamenti& g = sistema.Condizionamenti().Gestore;
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr) return vista;
  const TColonnaLavoroSalvata salvata(g);
  const bool gestoreArchivio = g.IsArchivio;
  g.IsArchivio = false;

  TCostruttore b(sistema, vista);
  // Famiglie is indexed by the enum's value. The enum's 12 values match kFamiglieVista.
  const auto scelta = [&](TFamigliaVista f) {
    return opzioni.Famiglie[static_cast<std::size_t>(f)];
  };
  // An index of the fixed list may hold null, so each use is checked first.
  const auto condizione = [&](int indice) { return g.ListaCondizioni[indice].get(); };
  if (scelta(TFamigliaVista::Quote)) {
    // Values come first, then percentages. The title is numbered only when the group has several
    // elements: "Valori" for one, "Valori 1" and "Valori 2" for two.
    for (const int indice : {kValori, kPercentuali}) {
      const auto elementi = Elementi(g, indice);
      const std::string nome = indice == kValori ? "Valori" : "Perc.";
      for (std::size_t i = 0; i < elementi.size(); ++i) {
        b.Valori(TFamigliaVista::Quote, *elementi[i],
                 nome + (elementi.size() > 1 ? " " + std::to_string(i + 1) : std::string()));
      }
    }
  }
  // These four families are single conditions, not groups. Their columns appear in this order, not
  // in the order of their indices.
  const std::pair<TFamigliaVista, int> misure[] = {{TFamigliaVista::NumeroDiSegni, kNumeroDiSegni},
                                                   {TFamigliaVista::Interruzioni, kInterruzioni},
                                                   {TFamigliaVista::PariDispari, kPariDispari},
                                                   {TFamigliaVista::Simmetrie, kSimmetrie}};
  for (const auto& [f, indice] : misure) {
    if (scelta(f) && condizione(indice) != nullptr) b.Misure(f, *condizione(indice), "");
  }
  if (scelta(TFamigliaVista::Ripetizioni)) {
    const auto elementi = Elementi(g, kRipetizioni);
    if (elementi.empty()) {
      // No element yet: the repetitions of the contest just before.
      auto nuovo = g.Codice2PtrAllocato(41);
      if (nuovo) b.Ripetizioni(*nuovo, "");
    }
    for (std::size_t i = 0; i < elementi.size(); ++i) {
      b.Ripetizioni(*elementi[i], Prefisso(i, elementi.size()));
    }
  }
  if (scelta(TFamigliaVista::PuntiSquadra)) {
    const auto elementi = Elementi(g, kPuntiSquadra);
    for (std::size_t i = 0; i < elementi.size(); ++i) {
      // Titles become "Squadre " followed by the set name, with "2: " and so on inserted only when
      // the group has several elements.
      b.Misure(TFamigliaVista::PuntiSquadra, *elementi[i],
               "Squadre " + Prefisso(i, elementi.size()));
    }
  }
  if (scelta(TFamigliaVista::Distanze) && condizione(kDistanze) != nullptr) {
    b.Misure(TFamigliaVista::Distanze, *condizione(kDistanze), "");
  }
  if (scelta(TFamigliaVista::RitardiIC) && condizione(kRitardiIC) != nullptr) {
    b.RitardiIC(*condizione(kRitardiIC), *archivio);
  }
  if (scelta(TFamigliaVista::Accoppiate)) b.Sequenze(TFamigliaVista::Accoppiate, 2, "Accoppiate");
  if (scelta(TFamigliaVista::Terzine)) b.Sequenze(TFamigliaVista::Terzine, 3, "Terzine");
  if (scelta(TFamigliaVista::Quartine)) b.Sequenze(TFamigliaVista::Quartine, 4, "Quartine");

  if (progresso != nullptr) progresso->Inizia("Calcolo dei valori dell'archivio...");
  const int n = archivio->NumeroDiConcorsi();
  for (int k = 0; k < n; ++k) {
    // Reports at k = 0 and then every 64 contests. For example, with n = 640 and k = 320 it
    // reports 50. A cancel keeps the rows built so far, marks the view incomplete, and still
    // reaches Termina.
    if (progresso != nullptr && k % 64 == 0) {
      progresso->Riporta(1, 100.0 * k / n);
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) {
        vista.Completa = false;
        break;
      }
    }
    const T_Concorso& c = archivio->Concorso(k);
    // A refused contest gets no row and runs no closure, so it also never feeds the delay
    // trackers.
    if (classe != nullptr && !classe->ConcorsoAccettato(c)) continue;
    TRigaVista r;
    r.Indice = k;
    r.Anno = c.Anno();
    r.Numero = c.Numero;
    r.Montepremi = c.Quote.Montepremi;
    r.Colonna = TestoColonnaVista(sistema, k, opzioni.SoloPronostico);
    r.Quota = c.Quote.Quota;
    r.Vincitori = c.Quote.Vincitori;
    const T_Colonna col =
        opzioni.SoloPronostico ? Mascherata(c.Colonna, sistema.Pronostico) : c.Colonna;
    // Each row gets exactly one cell per header.
    r.Celle.reserve(vista.Colonne.size());
    b.Misura(col, k, r.Celle);
    vista.Righe.push_back(std::move(r));
  }
  if (progresso != nullptr) progresso->Termina();
  g.IsArchivio = gestoreArchivio;
  return vista;
}

// Cells missing from a row, or marked not present, are skipped. A column with no present cell
// stays nullopt, which also keeps the infinite starting bounds out of the result. For example,
// cells 2, 4 and one absent give 3, 2 or 4.
std::vector<std::optional<double>> PiedeVista(const TVistaArchivio& vista, TCalcoloVista calcolo) {
  std::vector<std::optional<double>> piede(vista.Colonne.size());
  for (std::size_t j = 0; j < vista.Colonne.size(); ++j) {
    double somma = 0;
    double minimo = std::numeric_limits<double>::infinity();
    double massimo = -std::numeric_limits<double>::infinity();
    int n = 0;
    for (const TRigaVista& r : vista.Righe) {
      if (j >= r.Celle.size() || !r.Celle[j].Presente) continue;
      const double v = r.Celle[j].Valore;
      somma += v;
      minimo = std::min(minimo, v);
      massimo = std::max(massimo, v);
      ++n;
    }
    if (n == 0) continue;
    switch (calcolo) {
      case TCalcoloVista::Medi:
        piede[j] = somma / n;
        break;
      case TCalcoloVista::Minimi:
        piede[j] = minimo;
        break;
      case TCalcoloVista::Massimi:
        piede[j] = massimo;
        break;
    }
  }
  return piede;
}

}  // namespace calvendo
