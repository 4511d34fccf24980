// Game records and column lists: the one header most of the program includes.
#pragma once

#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/Combinazione.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"
