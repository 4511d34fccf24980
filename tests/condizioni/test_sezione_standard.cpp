// The program's own condition kinds together: every slot of the fixed list
// exists and a system's whole condition section travels byte for byte.
#include <gtest/gtest.h>

#include <fstream>

#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniSegni.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;

namespace {

// Reads a whole file as raw bytes, so that two saved sections can be compared byte for byte.
std::string Leggi(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the manager, then the links, then the super links into one file; the && stops at the
// first part that fails, and the overload below must read the parts back in this same order.
bool Scrivi(TCondizionamenti& c, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Scrittura);
  std::string errore;
  return c.Gestore.Salva(f, &errore) && c.Link.Salva(f) && c.SuperLink.Salva(f);
}

bool Leggi(TCondizionamenti& c, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Lettura);
  return c.Gestore.Carica(f) && c.Link.Carica(f) && c.SuperLink.Carica(f);
}

}  // namespace

TEST(SezioneStandard, EveryKindExistsWithItsCodeAndName) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti c(amb);
  ASSERT_TRUE(c.Gestore.ListaCompleta());
  // The blank at index 0 lines nomi[i] up with code i, so the array holds names for codes 1
  // through 17.
  const char* nomi[] = {"",
                        "Numero di Segni",
                        "Pari e Dispari",
                        "Simmetrie",
                        "Interruzioni",
                        "Gruppo Ripetizioni",
                        "Gruppo Consecutività",
                        "Gruppo Sequele",
                        "Gruppo Valori",
                        "Gruppo Percentuali",
                        "Gruppo Punti SquadraPartita",
                        "Gr. Colonne Filtro",
                        "Quadro",
                        "Somme Ritardi e IC",
                        "Distanza Segni",
                        "Condizioni Preset",
                        "Gruppo Gemelli Tra",
                        "Punti Tra"};
  // Slot i of the fixed list must hold the condition whose code is i.
  for (int i = 1; i <= kNumeroCondizioni; ++i) {
    const auto& cond = c.Gestore.ListaCondizioni[static_cast<std::size_t>(i)];
    EXPECT_EQ(cond->Codice, i);
    EXPECT_EQ(cond->Nome, nomi[i]) << i;
  }
  // The elements of the groups are made by code too.
  for (std::uint8_t codice : {35, 36, 37, 38, 39, 40, 41, 42}) {
    // Codes 35 to 42 are the group elements; each must be made on request and carry its own code.
    auto e = c.Gestore.Codice2PtrAllocato(codice);
    ASSERT_NE(e, nullptr) << int{codice};
    EXPECT_EQ(e->Codice, codice);
  }
  // A new system constrains nothing: every column passes.
  c.Gestore.Prepara();
  EXPECT_EQ(c.Gestore.NumeroCondizioniAttive(), 0);
  EXPECT_TRUE(c.Gestore.VerificaCondizioni(test::P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A")));
}

TEST(SezioneStandard, ADefaultAndAFilledSectionRoundTripByteForByte) {
  TCartellaTemporanea dir;
  TAmbienteCondizioniFisso amb;
  amb.Documenti = dir.Percorso();
  {
    TCondizionamenti a(amb);
    // Default section: written, read into a second system and written again; equal bytes show that
    // loading and saving undo each other.
    ASSERT_TRUE(Scrivi(a, dir / "vuota"));
    TCondizionamenti b(amb);
    ASSERT_TRUE(Leggi(b, dir / "vuota"));
    ASSERT_TRUE(Scrivi(b, dir / "vuota.bis"));
    EXPECT_EQ(Leggi(dir / "vuota.bis"), Leggi(dir / "vuota"));
  }
  {
    TCondizionamenti a(amb);
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*a.Gestore.ListaCondizioni[1]);
    // Value 4 of sign 0's count is put in recovery at level 2 and charged to link D, whose total
    // allowance is then set to accept 1.
    ns.Quantita(0).ImpostaStato(true, 4, kRecupero, 2);
    ns.Quantita(0).Pt.LinkCode = 'D';
    a.Link.Rec('D')->ErroriTotaliAmmessi.ImpostaStato(true, 1, kAccettato);
    // A super link is added; after the reload, two super links are expected in the list.
    a.SuperLink.AggiungiSuperLink();
    a.SuperLink.ListaSuperLink[1]->LinkSelezionate[3] = true;
    // One element is allocated for each group code and appended, so every group writes a non-empty
    // list.
    for (std::uint8_t gruppo : {5, 6, 7, 8, 9, 10, 11, 16}) {
      auto& g = dynamic_cast<T_CondizionatoreMultiplo&>(*a.Gestore.ListaCondizioni[gruppo]);
      auto e = a.Gestore.AllocaVistaObj(gruppo);
      ASSERT_NE(e, nullptr);
      g.Lista.AggiungeCondizione(std::move(e));
    }
    // Slot 13 is switched off to check that Attivo survives the reload.
    a.Gestore.ListaCondizioni[13]->Attivo = false;
    ASSERT_TRUE(Scrivi(a, dir / "piena"));
    TCondizionamenti b(amb);
    ASSERT_TRUE(Leggi(b, dir / "piena"));
    ASSERT_TRUE(Scrivi(b, dir / "piena.bis"));
    EXPECT_EQ(Leggi(dir / "piena.bis"), Leggi(dir / "piena"));
    // The filled section must be larger than the default one, which shows the changes were
    // written.
    EXPECT_GT(Leggi(dir / "piena").size(), Leggi(dir / "vuota").size());
    EXPECT_FALSE(b.Gestore.ListaCondizioni[13]->Attivo);
    EXPECT_EQ(b.SuperLink.ListaSuperLink.size(), 2u);
  }
}
