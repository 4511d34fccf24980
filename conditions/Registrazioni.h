// Each family of conditions registers its classes, by code, in the factory.
#pragma once

namespace calvendo {

class TFabbricaCondizioni;

void RegistraCondizioniSegni(TFabbricaCondizioni& f);     // codes 1-4, 6, 7, 14, 35, 38
void RegistraCondizioniArchivio(TFabbricaCondizioni& f);  // codes 5, 11, 13, 39, 41
void RegistraCondizioniValori(TFabbricaCondizioni& f);    // codes 8, 9, 10, 36, 37, 42
void RegistraCondizioniGruppo(TFabbricaCondizioni& f);    // codes 12, 16, 17, 40
void RegistraCondizioniPreset(TFabbricaCondizioni& f);    // code 15

}  // namespace calvendo
