// Game records and column lists: the one header most of the program includes.
#pragma once

#include "core/ArrayPartite.h"
#include "core/Colonna.h"
#include "core/Combinazione.h"
#include "core/Enumerazione.h"
#include "core/ListaColonne.h"
