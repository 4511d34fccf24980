// The program's folders.
//
// The desktop's standard places stand in for the user's folders: the
// configuration folder (XDG config home), the documents folder and the local
// data folder (XDG data home). Under each the program keeps its own tree:
//   <config>/Quorvane/Quorvane Calvendo          configuration and bar layout
//   <documents>/Quorvane/Quorvane Calvendo        Sistemi, Colonne, Schedine, ...
//   <local data>/Quorvane/Shared                  clients, pictures, contests, championships
#pragma once

#include <filesystem>
#include <string>

namespace calvendo {

// The desktop's places the folders are built on.
struct TBasiCartelle {
  std::filesystem::path Programma;       // folder of the executable
  std::filesystem::path Configurazione;  // user's configuration folder
  std::filesystem::path Documenti;       // user's documents folder
  std::filesystem::path DatiLocali;      // user's local application-data folder
};

struct TCartelle {
  std::filesystem::path Programma;
  std::filesystem::path Configurazione;
  std::filesystem::path Documenti;
  std::filesystem::path Sistemi;
  std::filesystem::path Colonne;
  std::filesystem::path Schedine;
  std::filesystem::path Ridotti;
  std::filesystem::path ArchivioGiocate;
  std::filesystem::path Quadri;  // created by the "Quadri" condition when needed
  std::filesystem::path DatiCondivisi;
  std::filesystem::path DBClienti;
  std::filesystem::path AgendaGiocate;

  std::filesystem::path Immagini() const { return Programma / "Immagini"; }
  std::filesystem::path PlugIns() const { return Programma / "Plug-ins"; }
};

TCartelle CostruisciCartelle(const TBasiCartelle& basi);

// Creates, in the start-up order, every folder that must exist when the
// program runs: the shared data folder with "DBClienti" and "Agenda Delle
// Giocate", the configuration folder, the documents folder with ArchivioGiocate,
// Schedine, Ridotti, Colonne and Sistemi. Parents come before their children.
// On failure returns false and errore names the folder and the reason.
bool CreaCartelleAvvio(const TCartelle& cartelle, std::string& errore);

}  // namespace calvendo
