/*
 * Builds the display data of the championship analysis from the database and its seasons:
 * standings rows, the check of a match's two teams, their past meetings, a team's season results
 * and streaks, the archive statistics of a match's box and the forecast percentages. Every result
 * is returned as a plain struct, vector or array of strings and counters for the caller to show.
 * The team-name helpers at the top turn codes and goals into "Home-Away" and "2-1" texts.
 * RigheClassifica and the two percentage functions take the season by non-const reference, because
 * they rebuild the standings or hand the season to a TGeneratorePicchetti.
 */
#include "championships/AnalisiIncontro.h"

#include <cstddef>

#include "championships/TestoCampionati.h"

namespace calvendo {

namespace {

// A season with no manager attached still yields a name, kNomeSquadraNonValida, so callers never
// test for the missing manager themselves.
std::string NomeDi(const TCampionato& stagione, int codice) {
  return stagione.GestoreCampionati != nullptr ? stagione.GestoreCampionati->NomeSquadra(codice)
                                               : std::string(kNomeSquadraNonValida);
}

std::string TestoIncontro(const TCampionato& stagione, const TPartita& p) {
  return NomeDi(stagione, p.Casa) + "-" + NomeDi(stagione, p.Fuori);
}

std::string TestoRisultato(const TPartita& p) {
  return std::to_string(p.GolCasa) + "-" + std::to_string(p.GolFuori);
}

}  // namespace

// ---------------------------------------------------------------------------
// Standings

std::vector<TRigaClassifica> RigheClassifica(TCampionato& stagione, int blocco) {
  // Both the standings and their ordered copy are rebuilt on every call, standings first, before
  // ClassificaOrd is read, so the rows follow the season's current results.
  stagione.CreaClassifica();
  stagione.CreaClassificaOrdinata();
  // A block outside kTotale..kFuoriCasa falls back to block 0 instead of indexing Rendimento out
  // of range.
  const auto b = static_cast<std::size_t>(blocco >= kTotale && blocco <= kFuoriCasa ? blocco : 0);
  std::vector<TRigaClassifica> righe;
  righe.reserve(stagione.ClassificaOrd.size());
  for (const TSquadrainClassifica& s : stagione.ClassificaOrd) {
    const TRendimento& r = s.Rendimento[b];
    TRigaClassifica riga;
    riga.Squadra = NomeDi(stagione, s.Codice);
    riga.Vinte = r.Vinte;
    riga.Nulle = r.Pareggiate;
    riga.Perse = r.Perse;
    // Played is derived rather than stored: 10 wins, 5 draws and 3 defeats give 18.
    riga.Giocate = r.Vinte + r.Pareggiate + r.Perse;
    riga.RetiFatte = r.GolFatti;
    riga.RetiSubite = r.GolSubiti;
    riga.Punti = r.Punti;
    righe.push_back(std::move(riga));
  }
  return righe;
}

// ---------------------------------------------------------------------------
// The two teams of a match

std::string DomandaSquadreNonTrovate(std::string_view squadra1, std::string_view squadra2) {
  return "Impossibile trovare le squadre " + std::string(squadra1) + " e " + std::string(squadra2) +
         ".  Vuoi definire un alias per queste squadre ? ";
}

std::string DomandaSquadraNonTrovata(std::string_view squadra) {
  return "Impossibile trovare la squadra " + std::string(squadra) +
         ".  Vuoi definire un alias per questa squadra ? ";
}

std::string TControlloSquadre::Messaggio() const {
  switch (Esito) {
    case EsitoSquadre::Trovate:
      return {};
    case EsitoSquadre::NessunaTrovata:
      return DomandaSquadreNonTrovate(Squadra1, Squadra2);
    case EsitoSquadre::UnaNonTrovata:
      return DomandaSquadraNonTrovata(Trovata1 ? Squadra2 : Squadra1);
    case EsitoSquadre::SerieDiverse:
      return kSquadreSerieDiverse;
    case EsitoSquadre::NomeMancante:
      return kSquadraMancante;
  }
  return {};
}

TControlloSquadre ControllaSquadre(const TGestoreCampionati& gestore, std::string_view squadra1,
                                   std::string_view squadra2) {
  TControlloSquadre c;
  c.Squadra1 = testo_campionati::Rifila(squadra1);
  c.Squadra2 = testo_campionati::Rifila(squadra2);
  // The emptiness test comes after trimming, so a name made only of blanks counts as missing, and
  // the database is not searched.
  if (c.Squadra1.empty() || c.Squadra2.empty()) {
    c.Esito = EsitoSquadre::NomeMancante;
    return c;
  }
  // A name that is not found is still shown as the database would write it.
  c.Squadra1 = gestore.FormattaSquadra(c.Squadra1);
  c.Squadra2 = gestore.FormattaSquadra(c.Squadra2);
  // The name is passed by non-const reference so that CercaSquadra can rewrite it; on failure the
  // code and championship are reset to -1 and 0, matching the struct's defaults, so nothing left
  // over from a failed search leaks out.
  const auto cerca = [&gestore](std::string& nome, int& codice, int& campionato) {
    if (gestore.CercaSquadra(nome, kUltimaStagione, codice, campionato)) return true;
    codice = -1;
    campionato = 0;
    return false;
  };
  c.Trovata1 = cerca(c.Squadra1, c.Codice1, c.Campionato1);
  c.Trovata2 = cerca(c.Squadra2, c.Codice2, c.Campionato2);
  // Trovate needs both teams found and in the same championship; both found in different ones
  // gives SerieDiverse.
  if (c.Trovata1 && c.Trovata2) {
    c.Esito = c.Campionato1 == c.Campionato2 ? EsitoSquadre::Trovate : EsitoSquadre::SerieDiverse;
  } else if (!c.Trovata1 && !c.Trovata2) {
    c.Esito = EsitoSquadre::NessunaTrovata;
  } else {
    c.Esito = EsitoSquadre::UnaNonTrovata;
  }
  return c;
}

// ---------------------------------------------------------------------------
// Past meetings

TScontriDiretti ScontriDiretti(const TGestoreCampionati& gestore, const std::string& squadra1,
                               const std::string& squadra2) {
  // Index 0 tallies team 1 at home, index 1 team 2 at home, index 2 both together; the loop below
  // uses verso as the index.
  TScontriDiretti s;
  s.Riepilogo[0].Incontro = squadra1 + "-" + squadra2;
  s.Riepilogo[1].Incontro = squadra2 + "-" + squadra1;
  s.Riepilogo[2].Incontro = "Totale";
  const int stagioni = gestore.MassimoNumeroStagioni();
  for (int posizione = 0; posizione < stagioni; ++posizione) {
    for (int verso = 0; verso < 2; ++verso) {
      const std::string& casa = verso == 0 ? squadra1 : squadra2;
      const std::string& fuori = verso == 0 ? squadra2 : squadra1;
      TGestoreCampionati::TIncontroTrovato t;
      // A season position with no such meeting, an unknown season, a day or match index out of
      // range, or a match not yet played is skipped; the match index from the search is 1-based,
      // the day index 0-based.
      if (!gestore.CercaIncontro(casa, fuori, t, 0, posizione)) continue;
      const TCampionato* stagione = gestore.Stagione(t.Campionato, posizione);
      if (stagione == nullptr || t.Giornata < 0 ||
          static_cast<std::size_t>(t.Giornata) >= stagione->Giornate.size())
        continue;
      const auto& partite = stagione->Giornate[static_cast<std::size_t>(t.Giornata)].Partite;
      if (t.Partita < 1 || static_cast<std::size_t>(t.Partita) > partite.size()) continue;
      const TPartita& p = partite[static_cast<std::size_t>(t.Partita - 1)];
      if (!p.Disputata) continue;
      s.Righe.push_back(
          {TestoIncontro(*stagione, p), TestoRisultato(p),
           std::to_string(stagione->Stagione) + "/" + std::to_string(stagione->Stagione + 1),
           EtichettaBreveCampionato(gestore.DatiNazione(), t.Campionato)});
      // Each played meeting counts twice, once in its direction's tally and once in the total: a
      // 2-1 with team 2 at home adds a Segno1 to Riepilogo[1] and to Riepilogo[2].
      for (TRiepilogoSegni* r : {&s.Riepilogo[static_cast<std::size_t>(verso)], &s.Riepilogo[2]}) {
        if (p.GolCasa > p.GolFuori) {
          ++r->Segno1;
        } else if (p.GolCasa == p.GolFuori) {
          ++r->SegnoX;
        } else {
          ++r->Segno2;
        }
      }
    }
  }
  return s;
}

// ---------------------------------------------------------------------------
// A team's season

TRisultatiSquadra RisultatiSquadra(const TCampionato& stagione, int codice, int sede) {
  TRisultatiSquadra r;
  // Days are walked in order, so the streaks left at the end are the current ones. Results W, D,
  // L, L give SeriePositiva 0, SerieNegativa 2, UltimaVittoria 1, UltimoPareggio 2,
  // UltimaSconfitta 4.
  for (std::size_t d = 0; d < stagione.Giornate.size(); ++d) {
    const int giornata = static_cast<int>(d) + 1;
    for (const TPartita& p : stagione.Giornate[d].Partite) {
      if (!p.Disputata) continue;
      const bool inCasa = p.Casa == codice;
      const bool fuoriCasa = p.Fuori == codice;
      if (!inCasa && !fuoriCasa) continue;
      const int fatti = inCasa ? p.GolCasa : p.GolFuori;
      const int subiti = inCasa ? p.GolFuori : p.GolCasa;
      // A draw keeps the run without defeats going, as a win does.
      if (fatti < subiti) {
        ++r.SerieNegativa;
        r.SeriePositiva = 0;
        r.UltimaSconfitta = giornata;
      } else {
        ++r.SeriePositiva;
        r.SerieNegativa = 0;
        (fatti > subiti ? r.UltimaVittoria : r.UltimoPareggio) = giornata;
      }
      // The streaks above count every venue; only the listed rows are filtered by sede, and a sede
      // value outside the three constants lists nothing.
      if (sede == kSedeTutte || (sede == kSedeInCasa && inCasa) ||
          (sede == kSedeFuoriCasa && fuoriCasa))
        r.Righe.push_back({giornata, TestoIncontro(stagione, p), TestoRisultato(p)});
    }
  }
  return r;
}

std::string TestoSerie(int incontri) {
  // Negative counts read as "nessuna" too.
  if (incontri <= 0) return "nessuna";
  if (incontri == 1) return "1 incontro";
  return std::to_string(incontri) + " incontri";
}

std::string TestoSeriePositiva(int incontri) {
  return "Serie positiva : " + TestoSerie(incontri);
}

std::string TestoSerieNegativa(int incontri) {
  return "Serie negativa : " + TestoSerie(incontri);
}

std::string ProssimoIncontro(const TCampionato& stagione, int codice, int giornata) {
  const auto giornate = static_cast<int>(stagione.Giornate.size());
  // A day out of range either way gives an empty text, not only a negative one.
  if (giornata < 0 || giornata >= giornate) return {};
  // With 38 days, giornata 37 is the last one and there is no next day to search.
  if (giornata == giornate - 1) return kCampionatoTerminato;
  for (const TPartita& p : stagione.Giornate[static_cast<std::size_t>(giornata + 1)].Partite) {
    if (p.Casa == codice || p.Fuori == codice)
      return "Prossimo inc. : " + TestoIncontro(stagione, p);
  }
  return {};
}

// ---------------------------------------------------------------------------
// The match's box in the archive, and the forecast percentages

std::array<TAnalisiSegno, 3> AnalisiSegniCasella(const T_FreqRitSegniToto& toto, int partita,
                                                 int concorsiUtili) {
  std::array<TAnalisiSegno, 3> segni;
  const char* nomi[3] = {"1", "X", "2"};
  const int valori[3] = {kSegno1, kSegnoX, kSegno2};
  for (std::size_t i = 0; i < 3; ++i) {
    segni[i].Segno = nomi[i];
    // The sign label is set before the range test, so a match outside 1..12 still shows "1", "X",
    // "2" with zero statistics.
    if (partita < 1 || partita > 12) continue;
    // The box is indexed by the 1-based match number and, within it, by the sign's constant, not
    // by the loop position.
    const TBloccoValore& v = toto[partita].Valori[valori[i]];
    segni[i].FrequenzaStagione = v.FrequenzaAnnuale;
    segni[i].FrequenzaAttuale = v.Frequenza;
    segni[i].RitardoAttuale = v.RitardoAttuale;
    segni[i].RitardoMassimo = v.RitardoMassimo;
    segni[i].ConsAttuale = v.ConsAttuale;
    segni[i].ConsMassima = v.ConsMassima;
    segni[i].IC = ICCasella(v, concorsiUtili);
  }
  return segni;
}

bool PercentualiTecniche(TCampionato& stagione, int casa, int fuori, const TPesiPicchetto& pesi,
                         TPercentualiSegni& percentuali) {
  // Below the minimum of played days, false is returned and percentuali is left as the caller
  // passed it.
  if (stagione.GiornateDisputate() < kGiornateMinimePicchetto) return false;
  TGeneratorePicchetti generatore(stagione);
  generatore.FattoreCampo = pesi.FattoreCampo;
  generatore.StatodiForma = pesi.StatodiForma;
  percentuali = generatore.PicchettoTotocalcioT(casa, fuori);
  return true;
}

TPercentualiSegni PercentualiStatistiche(TCampionato& stagione, const T_FreqRitSegniToto& toto,
                                         int concorsiUtili, int partita,
                                         const TPesiPicchetto& pesi) {
  if (partita < 1 || partita > 12) return {};
  TGeneratorePicchetti generatore(stagione);
  generatore.FattoreCampo = pesi.FattoreCampo;
  generatore.StatodiForma = pesi.StatodiForma;
  // The archive statistics and the count of usable contests go to the generator only here;
  // PercentualiTecniche uses just the two weights.
  generatore.FreqRitToto = toto;
  generatore.ConcorsiUtili = concorsiUtili;
  return generatore.PicchettoTotocalcioS(partita);
}

std::array<std::string, 3> TestiPercentuali(const TPercentualiSegni& p) {
  return {" 1 : " + std::to_string(p[0]) + "%", " X : " + std::to_string(p[1]) + "%",
          " 2 : " + std::to_string(p[2]) + "%"};
}

}  // namespace calvendo
