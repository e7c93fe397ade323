// The built pack: every file the front end opens is there and loads, every character of the
// game's own texts has a glyph in the font that draws it, and two builds give the same bytes.
#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/display/font.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "fake_world.h"
#include "fixtures.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/map_items.h"
#include "pack_fixture.h"
#include "recording_display.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Kind { IMAGE, ANIMATION, FONT, SOUND, MUSIC, LIST, SHOW, MAP };

struct ManifestEntry {
    const char* name;
    Kind kind;
};

// Every name the front end opens: the game object, the level banners, the tally, the HUD, the
// menus and their background, the hi-score screen, and the hero's and items' shared sounds.
// A name added to the program is added here, so a missing file fails this test instead of
// ending a game.
const std::vector<ManifestEntry>& Manifest() {
    static const std::vector<ManifestEntry> manifest = {
        {"Guis.txt", LIST},
        {"Bosses.txt", LIST},
        {"Principal.txt", LIST},
        {"Graficos\\Guis\\Ombra.png", IMAGE},
        {"Graficos\\Guis\\Listo.png", IMAGE},
        {"Graficos\\Guis\\Ohno.png", IMAGE},
        {"Graficos\\Guis\\DeNuevo.png", IMAGE},
        {"Graficos\\Guis\\WellDone.png", IMAGE},
        {"Graficos\\Guis\\HiScores.png", IMAGE},
        {"Graficos\\Guis\\Titulo.png", IMAGE},
        {"Graficos\\Guis\\Puntero.png", IMAGE},
        {"Graficos\\Guis\\Volumen.png", IMAGE},
        {"Graficos\\Guis\\Estrella1.png", IMAGE},
        {"Graficos\\Guis\\Estrella2.png", IMAGE},
        {"Graficos\\Guis\\MarcoEnergia.png", IMAGE},
        {"Graficos\\Guis\\MarcoEnergiaDios.png", IMAGE},
        {"Graficos\\Guis\\MarcoPuntos.png", IMAGE},
        {"Graficos\\Guis\\Energia.png", IMAGE},
        {"Graficos\\Guis\\Vida.png", IMAGE},
        {"Graficos\\Items\\Piedras.png", IMAGE},
        {"Graficos\\Items\\Boomerangs.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_a.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_b.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_c.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_d.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_e.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_f.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_g.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_h.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_i.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_j.png", IMAGE},
        {"Graficos\\Guis\\ic_fondo_k.png", IMAGE},
        {"Graficos\\Reloj.ani", ANIMATION},
        {"Fuentes\\Tarvo.txt", FONT},
        {"Fuentes\\KnobbyPine.txt", FONT},
        {"Sonidos\\Puntos.wav", SOUND},
        {"Sonidos\\Yeah.wav", SOUND},
        {"Sonidos\\Caer.wav", SOUND},
        {"Sonidos\\Vida.wav", SOUND},
        {"Sonidos\\Mover.wav", SOUND},
        {"Sonidos\\Elegir.wav", SOUND},
        {"Sonidos\\Tipea.wav", SOUND},
        {"Sonidos\\Reloj.wav", SOUND},
        {"Sonidos\\Arroja.wav", SOUND},
        {"Sonidos\\Salta.wav", SOUND},
        {"Sonidos\\Herir.wav", SOUND},
        {"Sonidos\\Muere.wav", SOUND},
        {"Sonidos\\Splash.wav", SOUND},
        {"Sonidos\\Recoge.wav", SOUND},
        {"Sonidos\\Choca.wav", SOUND},
        {"Sonidos\\ChocaMetal.wav", SOUND},
        {"Sonidos\\Resorte.wav", SOUND},
        {"Musica\\Intro.mid", MUSIC},
        {"Musica\\Gana.mid", MUSIC},
        {"Musica\\Pierde.mid", MUSIC},
        {"Musica\\PasarABonus.mid", MUSIC},
        {"Musica\\Valle.mid", MUSIC},
        {"Musica\\Laguna.mid", MUSIC},
        // The tutorial map, its tune, and the valley's scenery that it draws.
        {"Mapas\\Tutorial.txt", MAP},
        {"Musica\\Tutorial.mid", MUSIC},
        {"Graficos\\Escenario\\Arbusto1.png", IMAGE},
        {"Graficos\\Escenario\\Arbusto2.png", IMAGE},
        {"Graficos\\Escenario\\Bajada.png", IMAGE},
        {"Graficos\\Escenario\\BordeDer.png", IMAGE},
        {"Graficos\\Escenario\\BordeIzq.png", IMAGE},
        {"Graficos\\Escenario\\Cartel.png", IMAGE},
        {"Graficos\\Escenario\\Colinas1.png", IMAGE},
        {"Graficos\\Escenario\\Colinas2.png", IMAGE},
        {"Graficos\\Escenario\\Flores.png", IMAGE},
        {"Graficos\\Escenario\\Helecho.png", IMAGE},
        {"Graficos\\Escenario\\HelechoArbol.png", IMAGE},
        {"Graficos\\Escenario\\HojasFrente1.png", IMAGE},
        {"Graficos\\Escenario\\HojasFrente2.png", IMAGE},
        {"Graficos\\Escenario\\HongoChico.png", IMAGE},
        {"Graficos\\Escenario\\HongoGigante.png", IMAGE},
        {"Graficos\\Escenario\\Lecho256.png", IMAGE},
        {"Graficos\\Escenario\\Lecho64.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Ahogo.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Arena.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Dino.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Fin.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Resorte.png", IMAGE},
        {"Graficos\\Escenario\\Marcas\\Texto.png", IMAGE},
        {"Graficos\\Escenario\\Montanas1.png", IMAGE},
        {"Graficos\\Escenario\\Montanas2.png", IMAGE},
        {"Graficos\\Escenario\\Nido.png", IMAGE},
        {"Graficos\\Escenario\\Nube1.png", IMAGE},
        {"Graficos\\Escenario\\Nube2.png", IMAGE},
        {"Graficos\\Escenario\\Nube3.png", IMAGE},
        {"Graficos\\Escenario\\Pasto.png", IMAGE},
        {"Graficos\\Escenario\\Piedritas.png", IMAGE},
        {"Graficos\\Escenario\\Pradera.png", IMAGE},
        {"Graficos\\Escenario\\RocaBaja.png", IMAGE},
        {"Graficos\\Escenario\\RocaMuro.png", IMAGE},
        {"Graficos\\Escenario\\RocaMuroCima.png", IMAGE},
        {"Graficos\\Escenario\\Subida.png", IMAGE},
        {"Graficos\\Escenario\\Suelo128.png", IMAGE},
        {"Graficos\\Escenario\\Suelo256.png", IMAGE},
        {"Graficos\\Escenario\\Suelo64.png", IMAGE},
        {"Graficos\\Escenario\\Tierra256.png", IMAGE},
        {"Graficos\\Escenario\\Tierra64.png", IMAGE},
        {"Graficos\\Fondos\\Valle\\Cielo.png", IMAGE},
        // The slide shows of a new game and of the last life lost, with their own music and
        // sounds (the presentation tests play them through).
        {"Presentaciones\\Intro.pre", SHOW},
        {"Presentaciones\\GameOver.pre", SHOW},
        {"Presentaciones\\FinTutorial.pre", SHOW},
        {"Musica\\Historia.mid", MUSIC},
        {"Musica\\FinDelJuego.mid", MUSIC},
        {"Sonidos\\Pajaros.wav", SOUND},
        {"Sonidos\\Platillo.wav", SOUND},
        {"Sonidos\\Rayo.wav", SOUND},
        {"Sonidos\\Risa.wav", SOUND},
        {"Sonidos\\Trombon.wav", SOUND},
        // The world's objects: items, projectiles, platforms, springs, water, quicksand, the
        // sun, spikes and the small effects.
        {"Graficos\\Items\\Manzana.png", IMAGE},
        {"Graficos\\Items\\Banana.png", IMAGE},
        {"Graficos\\Items\\Uvas.png", IMAGE},
        {"Graficos\\Items\\Chocolate.png", IMAGE},
        {"Graficos\\Items\\Pata.png", IMAGE},
        {"Graficos\\Items\\Carne.png", IMAGE},
        {"Graficos\\Items\\Vida.png", IMAGE},
        {"Graficos\\Items\\Dinero.png", IMAGE},
        {"Graficos\\Items\\Collar.png", IMAGE},
        {"Graficos\\Items\\Moneda.png", IMAGE},
        {"Graficos\\Items\\Trofeo.png", IMAGE},
        {"Graficos\\Items\\Frutillas.png", IMAGE},
        {"Graficos\\Items\\Cerezas.png", IMAGE},
        {"Graficos\\Items\\Leche.png", IMAGE},
        {"Graficos\\Items\\Hamburguesa.png", IMAGE},
        {"Graficos\\Items\\Pancho.png", IMAGE},
        {"Graficos\\Items\\Anana.png", IMAGE},
        {"Graficos\\Particulas\\Lagrima.png", IMAGE},
        {"Graficos\\Plataformas\\Tronco.png", IMAGE},
        {"Graficos\\Plataformas\\TroncoChico.png", IMAGE},
        {"Graficos\\Plataformas\\Losa.png", IMAGE},
        {"Graficos\\Plataformas\\LosaChica.png", IMAGE},
        {"Graficos\\Plataformas\\Tabla.png", IMAGE},
        {"Graficos\\Plataformas\\TablaChica.png", IMAGE},
        {"Graficos\\Agua\\Agua_128.png", IMAGE},
        {"Graficos\\Agua\\Agua128_Abajo.png", IMAGE},
        {"Graficos\\Objetos\\Sol.png", IMAGE},
        {"Graficos\\Objetos\\Sol_Triste.png", IMAGE},
        {"Graficos\\Objetos\\Sol_Preocupado.png", IMAGE},
        {"Graficos\\Objetos\\Ojos.png", IMAGE},
        {"Graficos\\Pinches\\Izquierda.png", IMAGE},
        {"Graficos\\Pinches\\Centro.png", IMAGE},
        {"Graficos\\Pinches\\Derecha.png", IMAGE},
        {"Graficos\\Pinches\\BolaPinches.png", IMAGE},
        {"Graficos\\Piedra.ani", ANIMATION},
        {"Graficos\\Boomerang.ani", ANIMATION},
        {"Graficos\\ChorroDeAgua.ani", ANIMATION},
        {"Graficos\\Resorte.ani", ANIMATION},
        {"Graficos\\ArenaMovediza.ani", ANIMATION},
        // The hero's animations and some of their frames.
        {"Graficos\\Dino.ani", ANIMATION},
        {"Graficos\\Dino\\Quieto1.png", IMAGE},
        {"Graficos\\Dino\\Corre1.png", IMAGE},
        {"Graficos\\Dino\\Arroja3.png", IMAGE},
        {"Graficos\\Dino\\Agacha3.png", IMAGE},
        {"Graficos\\Dino\\Pierde1.png", IMAGE},
        // The bosses: their pictures, animations and sounds, and the arena theme.
        {"Graficos\\Bosses\\Serpiente\\Cabeza.png", IMAGE},
        {"Graficos\\Bosses\\Serpiente\\Cuerpo.png", IMAGE},
        {"Graficos\\Bosses\\NavePlatillo\\NavePlatillo.png", IMAGE},
        {"Graficos\\Bosses\\NaveSierra\\Cabeza.png", IMAGE},
        {"Graficos\\Bosses\\NaveSierra\\Cola.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Cabeza.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Cabeza_Enojado.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Cabeza_Herido.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Antena.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Mano.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Pie.png", IMAGE},
        {"Graficos\\Bosses\\AlienGlobo\\Bola.png", IMAGE},
        {"Graficos\\Bosses\\Zonda\\Zonda.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\NaveMeteoro.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\Meteoro.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\1.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\2.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\3.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\4.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaRayos\\NaveLanzaRayos.png", IMAGE},
        {"Graficos\\Bosses\\NaveLanzaRayos\\Puno.png", IMAGE},
        {"Graficos\\Bosses\\NaveAntena\\NaveAntena.png", IMAGE},
        {"Graficos\\Bosses\\NaveSierra\\Sierra.ani", ANIMATION},
        {"Graficos\\Bosses\\NaveLanzaMeteoros\\Cabina.ani", ANIMATION},
        {"Graficos\\Bosses\\NaveLanzaRayos\\Cabina.ani", ANIMATION},
        {"Graficos\\Bosses\\NaveAntena\\Cabina.ani", ANIMATION},
        {"Graficos\\Bosses\\NaveAntena\\OndaDeChoque.ani", ANIMATION},
        {"Sonidos\\BHerir.wav", SOUND},
        {"Sonidos\\DHerir.wav", SOUND},
        {"Sonidos\\Sierra.wav", SOUND},
        {"Sonidos\\HerirAlienGlobo.wav", SOUND},
        {"Sonidos\\MuereAlienGlobo.wav", SOUND},
        {"Sonidos\\MeteoroCae.wav", SOUND},
        {"Sonidos\\MeteoroChoca.wav", SOUND},
        {"Sonidos\\PunoAtaca.wav", SOUND},
        {"Sonidos\\Blup.wav", SOUND},
        {"Sonidos\\Blip.wav", SOUND},
        {"Musica\\Boss.mid", MUSIC},
        // The martians and their machines: the martian, the ships, the robots and the probe,
        // and their sounds.
        {"Graficos\\Enemigos\\Marciano.ani", ANIMATION},
        {"Graficos\\Objetos\\Pelela.png", IMAGE},
        {"Graficos\\Enemigos\\NaveLanzaBombas.ani", ANIMATION},
        {"Graficos\\Enemigos\\NavePajaro\\Nave_Pajaro.png", IMAGE},
        {"Graficos\\Enemigos\\NavePie\\NavePie.png", IMAGE},
        {"Graficos\\Enemigos\\NavePie\\NavePie_Pie.png", IMAGE},
        {"Graficos\\Enemigos\\NavePinches\\NavePinches.png", IMAGE},
        {"Graficos\\Enemigos\\NaveVigia\\Nave_Vigia.png", IMAGE},
        {"Graficos\\Enemigos\\RobotPie.ani", ANIMATION},
        {"Graficos\\Enemigos\\RobotSierra.ani", ANIMATION},
        {"Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cabeza.png", IMAGE},
        {"Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cuerpo.png", IMAGE},
        {"Graficos\\Enemigos\\ZondaMarciana\\ZondaMarciana.png", IMAGE},
        {"Sonidos\\MHerir.wav", SOUND},
        {"Sonidos\\MMuere.wav", SOUND},
        {"Sonidos\\MAparecer.wav", SOUND},
        {"Sonidos\\Alerta.wav", SOUND},
        {"Sonidos\\Picada.wav", SOUND},
        {"Sonidos\\ResorteGrande.wav", SOUND},
        {"Sonidos\\Tijera.wav", SOUND},
        // The valley's animals, the spikes' pieces, and the effects, pictures and sounds the
        // enemies share.
        {"Graficos\\Enemigos\\Caracol.ani", ANIMATION},
        {"Graficos\\Enemigos\\Abeja.ani", ANIMATION},
        {"Graficos\\Enemigos\\Arana.ani", ANIMATION},
        {"Graficos\\Enemigos\\Calamar.ani", ANIMATION},
        {"Graficos\\Enemigos\\Escarabajo.ani", ANIMATION},
        {"Graficos\\Enemigos\\Fogata.ani", ANIMATION},
        {"Graficos\\Enemigos\\Libelula.ani", ANIMATION},
        {"Graficos\\Enemigos\\Pirana.ani", ANIMATION},
        {"Sonidos\\CHerir.wav", SOUND},
        {"Graficos\\Bomba.ani", ANIMATION},
        {"Graficos\\DisparoMarciano.ani", ANIMATION},
        {"Graficos\\Escombros.ani", ANIMATION},
        {"Graficos\\Explosion.ani", ANIMATION},
        {"Graficos\\Humo.ani", ANIMATION},
        {"Graficos\\Fuego.ani", ANIMATION},
        {"Graficos\\Objetos\\diario.png", IMAGE},
        {"Sonidos\\Pump.wav", SOUND},
        {"Sonidos\\Explosion.wav", SOUND},
        {"Sonidos\\Lazer.wav", SOUND},
        {"Sonidos\\Disparo.wav", SOUND},
        {"Sonidos\\Metralla.wav", SOUND},
        {"Sonidos\\ChocaLazer.wav", SOUND},
        {"Sonidos\\MetrallaChoca.wav", SOUND},
        // The lagoon and river's scenery (chapter 2): sky, far strips, ground pieces, decor.
        {"Graficos\\Escenario\\Laguna\\Bajada.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\BordeDer.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\BordeIzq.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Colinas1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Colinas2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\HojasFrente1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\HojasFrente2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Juncos1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Juncos2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Lecho256.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Lecho64.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Manglar.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Montanas1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Montanas2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Nenufar1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Nenufar2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Nube1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Nube2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Nube3.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\OrillaDer.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\OrillaIzq.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Palmera.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Pradera.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\RocaBaja.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\RocaMojada1.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\RocaMojada2.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\RocaMuro.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\RocaMuroCima.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Subida.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Suelo128.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Suelo256.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Suelo64.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Tierra256.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\Tierra64.png", IMAGE},
        {"Graficos\\Escenario\\Laguna\\TroncoMusgo.png", IMAGE},
        {"Graficos\\Fondos\\Laguna\\Cielo.png", IMAGE},
        // The red desert and the martian camp's scenery (chapter 3): sky, far strips, ground
        // pieces, decor, and the antenna's blinking light.
        {"Graficos\\Escenario\\Desierto\\Antena.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\AntenaApagada.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Bajada.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\BordeDer.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\BordeIzq.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Cactus1.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Cactus2.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Cajas.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Carpa.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Colinas1.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Colinas2.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Huesos.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Lecho256.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Lecho64.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Mesa.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Montanas1.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Montanas2.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Nube1.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Nube2.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Nube3.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\PlatilloRoto.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Pradera.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Roca1.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Roca2.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\RocaBaja.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\RocaMuro.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\RocaMuroCima.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\RocasFrente.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Subida.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Suelo128.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Suelo256.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Suelo64.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Tierra256.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Tierra64.png", IMAGE},
        {"Graficos\\Fondos\\Desierto\\Cielo.png", IMAGE},
        {"Graficos\\Escenario\\Desierto\\Antena.ani", ANIMATION},
        // The stone forest's scenery (chapter 4): sky, far strips, ground pieces, decor.
        {"Graficos\\Escenario\\Bosque\\Arco.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Bajada.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\BordeDer.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\BordeIzq.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Colinas1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Colinas2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\HojasFrente1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\HojasFrente2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\HongoPiedra.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Hongos.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Lecho256.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Lecho64.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Montanas1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Montanas2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Musgo1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Musgo2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Nube1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Nube2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Nube3.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Pilar1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Pilar2.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Pradera.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\RocaBaja.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\RocaMuro.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\RocaMuroCima.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Subida.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Suelo128.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Suelo256.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Suelo64.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Tierra256.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\Tierra64.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\TroncoPetrificado1.png", IMAGE},
        {"Graficos\\Escenario\\Bosque\\TroncoPetrificado2.png", IMAGE},
        {"Graficos\\Fondos\\Bosque\\Cielo.png", IMAGE},
        // The hidden cave's scenery: back wall, far strips, ceiling, ground pieces, decor.
        {"Graficos\\Escenario\\Cueva\\Bajada.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\BordeDer.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\BordeIzq.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Colinas1.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Colinas2.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Cristales1.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Cristales2.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Estalactitas.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Estalagmita1.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Estalagmita2.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\GusanosLuz1.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\GusanosLuz2.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\HongosLuz.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Lecho256.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Lecho64.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Montanas1.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Montanas2.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Pradera.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\RocaBaja.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\RocaMuro.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\RocaMuroCima.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\RocasFrente.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Subida.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Suelo128.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Suelo256.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Suelo64.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Techo256.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Tierra256.png", IMAGE},
        {"Graficos\\Escenario\\Cueva\\Tierra64.png", IMAGE},
        {"Graficos\\Fondos\\Cueva\\Cielo.png", IMAGE},
        // The swamp's decor for the snake's arena (on the valley's ground).
        {"Graficos\\Escenario\\Pantano\\ArbolMuerto.png", IMAGE},
        {"Graficos\\Escenario\\Pantano\\Charco1.png", IMAGE},
        {"Graficos\\Escenario\\Pantano\\Charco2.png", IMAGE},
        {"Graficos\\Escenario\\Pantano\\Juncos.png", IMAGE},
        {"Graficos\\Escenario\\Pantano\\Tocon.png", IMAGE},
        // The tunes of the desert, the stone forest and the hidden cave.
        {"Musica\\Desierto.mid", MUSIC},
        {"Musica\\Bosque.mid", MUSIC},
        {"Musica\\Cueva.mid", MUSIC},
        // The chapter shows, each with its pictures, tune and new sounds: the opening (also
        // chapter 1's show), then the shows of chapters 2 to 5.
        {"Graficos\\Fondos\\Intro\\Valle.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Huevo.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Luces.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Rapto.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Nave.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Camino.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Helechos.png", IMAGE},
        {"Graficos\\Fondos\\Intro\\Capitulo1.png", IMAGE},
        {"Presentaciones\\Laguna.pre", SHOW},
        {"Musica\\HistoriaLaguna.mid", MUSIC},
        {"Sonidos\\Burbujas.wav", SOUND},
        {"Graficos\\Fondos\\Laguna\\Serpiente.png", IMAGE},
        {"Graficos\\Fondos\\Laguna\\Huellas.png", IMAGE},
        {"Graficos\\Fondos\\Laguna\\Platillo.png", IMAGE},
        {"Graficos\\Fondos\\Laguna\\Capitulo2.png", IMAGE},
        {"Presentaciones\\Desierto.pre", SHOW},
        {"Musica\\HistoriaDesierto.mid", MUSIC},
        {"Sonidos\\Viento.wav", SOUND},
        {"Graficos\\Fondos\\Desierto\\Platillo.png", IMAGE},
        {"Graficos\\Fondos\\Desierto\\Huida.png", IMAGE},
        {"Graficos\\Fondos\\Desierto\\Campamento.png", IMAGE},
        {"Graficos\\Fondos\\Desierto\\Capitulo3.png", IMAGE},
        {"Presentaciones\\Bosque.pre", SHOW},
        {"Musica\\HistoriaBosque.mid", MUSIC},
        {"Graficos\\Fondos\\Bosque\\NaveSierra.png", IMAGE},
        {"Graficos\\Fondos\\Bosque\\Desbande.png", IMAGE},
        {"Graficos\\Fondos\\Bosque\\Bosque.png", IMAGE},
        {"Graficos\\Fondos\\Bosque\\Capitulo4.png", IMAGE},
        {"Presentaciones\\Volcan.pre", SHOW},
        {"Musica\\HistoriaVolcan.mid", MUSIC},
        {"Sonidos\\Pop.wav", SOUND},
        {"Sonidos\\Lava.wav", SOUND},
        {"Graficos\\Fondos\\Volcan\\Globo.png", IMAGE},
        {"Graficos\\Fondos\\Volcan\\Retirada.png", IMAGE},
        {"Graficos\\Fondos\\Volcan\\Volcan.png", IMAGE},
        {"Graficos\\Fondos\\Volcan\\Capitulo5.png", IMAGE},
    };
    return manifest;
}

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

TEST_F(PackTest, HoldsEveryFileTheFrontEndOpens) {
    for (const ManifestEntry& entry : Manifest()) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<TStream> stream = files.Open(entry.name, "rb");
        if (entry.kind == IMAGE) {
            ExpectImage(entry.name); // an atlas entry, so no file of its own is needed
            continue;
        }
        ASSERT_NE(stream, nullptr) << entry.name << " is not in the pack";
        const std::string bytes = ReadAll(*stream);
        switch (entry.kind) {
        case SOUND:
            ASSERT_GE(bytes.size(), 44u);
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(bytes[20], 1) << "PCM";
            EXPECT_EQ(bytes[34], 16) << "16 bits";
            EXPECT_LT(Le32(bytes, 4), 22050u * 2 * 3) << "a sound effect is short";
            break;
        case MUSIC:
            EXPECT_EQ(bytes.substr(0, 4), "MThd");
            EXPECT_NE(bytes.find("MTrk"), std::string::npos);
            EXPECT_NE(bytes.find('\x99'), std::string::npos) << "drums on channel 10";
            break;
        case FONT: {
            TFont* font = display->LoadFont(entry.name);
            ASSERT_NE(font, nullptr);
            EXPECT_NE(font->getImage(), nullptr);
            EXPECT_GT(font->GetLineHeight(), 0);
            break;
        }
        case ANIMATION: {
            // Every frame of every animation is an image the manager can give.
            TMemoryStream text(entry.name,
                               reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                               static_cast<int32_t>(bytes.size()), false);
            TScriptReader reader(&text);
            int frames = 0;
            while (!reader.AtEnd()) {
                const std::string token = reader.GetToken();
                if (token.find('\\') != std::string::npos) {
                    ExpectImage(token.c_str());
                    ++frames;
                }
                reader.Advance();
            }
            EXPECT_GT(frames, 0) << "an animation names its frames";
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(PackTest, FontsDrawEveryCharacterOfTheGamesTexts) {
    struct Case {
        const char* font;
        std::vector<std::string> texts;
    };
    // Typed user names and hi-score names may hold any printable Latin-1 character.
    std::string latin1;
    for (int c = 32; c < 256; ++c) {
        if (c < 127 || c > 160) {
            latin1 += static_cast<char>(c);
        }
    }
    const std::vector<Case> cases = {
        {"Fuentes\\Tarvo.txt",
         {"Presents", "Out of time!", "FPS : 60.00", "0123456789:", "1st2nd3rd4th5th", "Vorn",
          "Energy bonus:", "PERFECT!:", "Time bonus:", "Accuracy bonus:", "Items collected: 3/7",
          "Total bonus:", "First goal on this level!", "Best mark performed", "by: Tarvo",
          "Hello Vorn, (Go to Users menu if not)", "Name field is empty!",
          "This name is already used by other user", latin1}},
        {"Fuentes\\KnobbyPine.txt", {"Play",       "Users",
                                     "Options",    "Exit",
                                     "Sound",      "Music",
                                     "Mode",       "Back",
                                     "New Game",   "Tutorial",
                                     "Difficulty", "Resume Game",
                                     "User",       "See Hi-Scores",
                                     "New user",   "Delete user",
                                     "Name",       "Ok",
                                     "Cancel",     "Continue",
                                     "End Game",   "Continue Game",
                                     "Easy",       "Normal",
                                     "Hard",       "Full Screen",
                                     "Window",     "Tarvo Cumbo Brisco Drago Ardel",
                                     "0123456789", latin1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        TFont* font = display->LoadFont(c.font);
        ASSERT_NE(font, nullptr);
        for (const std::string& text : c.texts) {
            for (char ch : text) {
                int32_t width = 0;
                font->GetGlyphSize(&width, nullptr, static_cast<uint8_t>(ch));
                EXPECT_GT(width, 0)
                    << "no glyph for code " << static_cast<int>(static_cast<uint8_t>(ch))
                    << " in \"" << text << "\"";
            }
        }
    }
}

// The animations the objects play: each is found where the object looks for it (by name, or
// first in its set for the projectiles), loops or ends as the object relies on (a spring rests
// and a water jet is removed when theirs ends), and keeps one frame size, since a sprite is
// drawn centred on its object and a frame of another size would make it jump.
TEST_F(PackTest, ObjectAnimationsPlayAsTheirObjectsNeed) {
    struct Case {
        std::string file;
        std::string animation;
        int32_t index; // where the object expects it, or -1 when it looks it up by name
        bool loops;
        int32_t width = 0; // the frame size its owner is drawn around; 0 when free
        int32_t height = 0;
    };
    std::vector<Case> cases = {
        {"Graficos\\Piedra.ani", "Gira", 0, true},
        {"Graficos\\Boomerang.ani", "Gira", 0, true},
        {"Graficos\\ChorroDeAgua.ani", "Chico", -1, false},
        {"Graficos\\ChorroDeAgua.ani", "Mediano", -1, false},
        {"Graficos\\ChorroDeAgua.ani", "Grande", -1, false},
        {"Graficos\\Resorte.ani", "Idle", -1, true},
        {"Graficos\\Resorte.ani", "Resorteando", -1, false},
        {"Graficos\\ArenaMovediza.ani", "Idle", -1, true},
        // The martians and their machines. The martian picks his next action when one ends, so
        // only sleeping and the potty loop.
        {"Graficos\\Enemigos\\Marciano.ani", "Quieto", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Duerme", -1, true},
        {"Graficos\\Enemigos\\Marciano.ani", "Despierta", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Asustado", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Corre", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Dispara", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Herido", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Festeja", -1, false},
        {"Graficos\\Enemigos\\Marciano.ani", "Cagando", -1, true},
        {"Graficos\\Enemigos\\NaveLanzaBombas.ani", "Idle", -1, true},
        {"Graficos\\Enemigos\\RobotPie.ani", "Idle", -1, true},
        {"Graficos\\Enemigos\\RobotPie.ani", "Saltar", -1, false},
        {"Graficos\\Enemigos\\RobotPie.ani", "Caer", -1, true},
        {"Graficos\\Enemigos\\RobotPie.ani", "Muerde", -1, false},
        {"Graficos\\Enemigos\\RobotPie.ani", "LanzaBomba", -1, false},
        {"Graficos\\Enemigos\\RobotPie.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\RobotSierra.ani", "Caminando", -1, true},
        {"Graficos\\Enemigos\\RobotSierra.ani", "Pierde", -1, false},
        // The animals: the snail waits for the end of its idles and of every death tumble,
        // walks, flights and the fire loop. The enemies' effects are played by index.
        {"Graficos\\Enemigos\\Caracol.ani", "IDLE1", -1, false},
        {"Graficos\\Enemigos\\Caracol.ani", "IDLE2", -1, false},
        {"Graficos\\Enemigos\\Caracol.ani", "IDLE3", -1, false},
        {"Graficos\\Enemigos\\Caracol.ani", "Ataca", -1, true},
        {"Graficos\\Enemigos\\Caracol.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Abeja.ani", "Vuela", -1, true},
        {"Graficos\\Enemigos\\Abeja.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Arana.ani", "Moviendo", -1, true},
        {"Graficos\\Enemigos\\Arana.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Calamar.ani", "Quieto", -1, true},
        {"Graficos\\Enemigos\\Calamar.ani", "Salta", -1, false},
        {"Graficos\\Enemigos\\Calamar.ani", "Cae", -1, true},
        {"Graficos\\Enemigos\\Calamar.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Escarabajo.ani", "Caminando", -1, true},
        {"Graficos\\Enemigos\\Escarabajo.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Fogata.ani", "Arde", 0, true},
        {"Graficos\\Enemigos\\Libelula.ani", "Volando", -1, true},
        {"Graficos\\Enemigos\\Libelula.ani", "Pierde", -1, false},
        {"Graficos\\Enemigos\\Pirana.ani", "Idle", -1, true},
        {"Graficos\\Enemigos\\Pirana.ani", "Muerde", -1, true},
        {"Graficos\\Enemigos\\Pirana.ani", "Pierde", -1, false},
        {"Graficos\\Bomba.ani", "Rueda", 0, true},
        {"Graficos\\Bomba.ani", "Explota", 1, false},
        {"Graficos\\DisparoMarciano.ani", "Bola", 0, true},
        {"Graficos\\DisparoMarciano.ani", "Laser", 1, true},
        {"Graficos\\DisparoMarciano.ani", "Rayo", 2, true},
        {"Graficos\\Escombros.ani", "Chapa", 0, true},
        {"Graficos\\Escombros.ani", "Tuerca", 1, true},
        {"Graficos\\Escombros.ani", "Engranaje", 2, true},
        {"Graficos\\Escombros.ani", "Tornillo", 3, true},
        {"Graficos\\Escombros.ani", "Esquirla", 4, true},
        {"Graficos\\Escombros.ani", "Tubo", 5, true},
        {"Graficos\\Explosion.ani", "Grande", 0, false},
        {"Graficos\\Explosion.ani", "Chica", 1, false},
        {"Graficos\\Humo.ani", "Sube", 0, false},
        {"Graficos\\Fuego.ani", "Abajo", 0, true},
        {"Graficos\\Fuego.ani", "Atras", 1, true},
    };
    // The HUD clock: animation k for k ninths of the time gone.
    for (int32_t k = 0; k < 10; ++k) {
        cases.push_back({"Graficos\\Reloj.ani", "Reloj" + std::to_string(k), k, true});
    }
    // The bosses: the saws spin for good; the shock wave falls with its first animation and is
    // removed when "Explota" ends; the cockpit ships play a random one of the first three of
    // their cockpit's set whenever it ends (so those three must end) and look up "Herido",
    // "Pierde" and "Festeja" by name, and the cockpit fits its ship's round window, the same
    // for the three ships.
    cases.push_back({"Graficos\\Bosses\\NaveSierra\\Sierra.ani", "Adelante", -1, true});
    cases.push_back({"Graficos\\Bosses\\NaveSierra\\Sierra.ani", "Atras", -1, true});
    cases.push_back({"Graficos\\Bosses\\NaveAntena\\OndaDeChoque.ani", "Cae", 0, true});
    cases.push_back({"Graficos\\Bosses\\NaveAntena\\OndaDeChoque.ani", "Explota", -1, false});
    for (const char* ship : {"NaveLanzaMeteoros", "NaveLanzaRayos", "NaveAntena"}) {
        const std::string file = std::string("Graficos\\Bosses\\") + ship + "\\Cabina.ani";
        cases.push_back({file, "Quieto", 0, false, 76, 76});
        cases.push_back({file, "Mira", 1, false, 76, 76});
        cases.push_back({file, "Teclea", 2, false, 76, 76});
        cases.push_back({file, "Herido", -1, false, 76, 76});
        cases.push_back({file, "Pierde", -1, false, 76, 76});
        cases.push_back({file, "Festeja", -1, true, 76, 76});
    }
    TAnimationManager animations(display->getResourceManager(), files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.animation);
        TAnimation* set = nullptr;
        try {
            set = animations.Get(c.file.c_str());
        } catch (const TError& error) {
            FAIL() << "error " << error.GetCode() << " " << error.GetText();
        }
        const int32_t index = set->Find(c.animation.c_str());
        ASSERT_GE(index, 0) << "no such animation";
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index);
        }
        const TAnimation::TEntry& entry = set->GetEntry(index);
        EXPECT_EQ(entry.loop != 0, c.loops);
        ASSERT_FALSE(entry.frames.empty());
        const TSurface* first = entry.frames.front().image;
        ASSERT_NE(first, nullptr);
        if (c.width > 0) {
            EXPECT_EQ(first->getWidth(), c.width);
            EXPECT_EQ(first->getHeight(), c.height);
        }
        for (size_t i = 0; i < entry.frames.size(); ++i) {
            const TAnimation::TFrame& frame = entry.frames[i];
            ASSERT_NE(frame.image, nullptr) << "frame " << i;
            EXPECT_GT(frame.duration, 0.0f) << "frame " << i;
            EXPECT_EQ(frame.image->getWidth(), first->getWidth()) << "frame " << i;
            EXPECT_EQ(frame.image->getHeight(), first->getHeight()) << "frame " << i;
        }
    }
}

// Pictures whose size the maps and the objects' code count on: platforms that the map maker
// places by their size, the sun's face and eyes that are drawn offset by fixed halves, the
// water tiles that are laid 128 pixels apart, and the spring, whose pad is drawn where the
// hero stands (13 pixels below the centre) for a frame of this size; the volume slider and a
// boss's energy bar show cells of 9 by 16 pixels from the left of "Volumen.png".
TEST_F(PackTest, PicturesHaveTheSizesTheirUsersCountOn) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height; // 0: any
    };
    const Case cases[] = {
        {"Graficos\\Plataformas\\Tronco.png", 160, 32},
        {"Graficos\\Plataformas\\TroncoChico.png", 96, 32},
        {"Graficos\\Plataformas\\Losa.png", 160, 28},
        {"Graficos\\Plataformas\\LosaChica.png", 96, 28},
        {"Graficos\\Plataformas\\Tabla.png", 160, 24},
        {"Graficos\\Plataformas\\TablaChica.png", 96, 24},
        {"Graficos\\Objetos\\Sol.png", 64, 64},
        {"Graficos\\Objetos\\Sol_Triste.png", 64, 64},
        {"Graficos\\Objetos\\Sol_Preocupado.png", 64, 64},
        {"Graficos\\Objetos\\Ojos.png", 32, 16},
        {"Graficos\\Agua\\Agua_128.png", 128, 0},
        {"Graficos\\Agua\\Agua128_Abajo.png", 128, 0},
        {"Graficos\\Resorte\\Idle1.png", 64, 88},
        {"Graficos\\Guis\\Volumen.png", 144, 16},
        // The martians' machines: the spring-foot ship's foot is drawn at its body's place,
        // moved only up and down, so the two pictures share one size; the lookout robot's head
        // is drawn above its body's collar.
        {"Graficos\\Enemigos\\NavePie\\NavePie.png", 80, 128},
        {"Graficos\\Enemigos\\NavePie\\NavePie_Pie.png", 80, 128},
        {"Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cuerpo.png", 56, 96},
        {"Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cabeza.png", 40, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TSurface* image = display->GetImage(c.name);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getWidth(), c.width);
            if (c.height != 0) {
                EXPECT_EQ(image->getHeight(), c.height);
            }
            display->Release(image);
        } catch (const TError& error) {
            ADD_FAILURE() << "error " << error.GetCode() << " " << error.GetText();
        }
    }
}

// A map is re-dressed for a chapter by changing the ground pieces' folder, so every chapter's
// set holds each of the valley's ground pieces at the valley's size; and pictures that take
// turns in one place (the desert antenna's light on and off) share one size.
TEST_F(PackTest, ChapterScenerySetsMatchTheValleysGround) {
    const char* const pieces[] = {"Suelo256",  "Suelo128",  "Suelo64",  "BordeIzq",     "BordeDer",
                                  "Subida",    "Bajada",    "Lecho256", "Lecho64",      "Tierra256",
                                  "Tierra64",  "RocaBaja",  "RocaMuro", "RocaMuroCima", "Pradera",
                                  "Montanas1", "Montanas2", "Colinas1", "Colinas2"};
    const char* const sets[] = {"Laguna", "Desierto", "Bosque", "Cueva"};
    auto size = [&](const std::string& name) {
        std::pair<int32_t, int32_t> result{-1, -1};
        try {
            TSurface* image = display->GetImage(name.c_str());
            if (image != nullptr) {
                result = {image->getWidth(), image->getHeight()};
                display->Release(image);
            }
        } catch (const TError& error) {
            ADD_FAILURE() << name << ": error " << error.GetCode() << " " << error.GetText();
        }
        return result;
    };
    for (const char* piece : pieces) {
        const auto valley = size(std::string("Graficos\\Escenario\\") + piece + ".png");
        ASSERT_GT(valley.first, 0) << piece;
        for (const char* set : sets) {
            const std::string name =
                std::string("Graficos\\Escenario\\") + set + "\\" + piece + ".png";
            EXPECT_EQ(size(name), valley) << name;
        }
    }
    for (const char* sky : {"Laguna", "Desierto", "Bosque", "Cueva"}) {
        EXPECT_EQ(size(std::string("Graficos\\Fondos\\") + sky + "\\Cielo.png"),
                  size("Graficos\\Fondos\\Valle\\Cielo.png"))
            << sky;
    }
    EXPECT_EQ(size("Graficos\\Escenario\\Desierto\\Antena.png"),
              size("Graficos\\Escenario\\Desierto\\AntenaApagada.png"));
}

// The animals are drawn centred on their bodies: every frame of every animation is at least as
// large as the body's ellipse (radii as the creatures give them), so that no part of the body
// is drawn outside the picture's box and the sprite is never smaller than what it hits with.
TEST_F(PackTest, CreatureFramesHoldTheirBodies) {
    struct Case {
        const char* file;
        int32_t radiusX;
        int32_t radiusY;
    };
    const Case cases[] = {
        {"Graficos\\Enemigos\\Caracol.ani", 26, 24},    {"Graficos\\Enemigos\\Abeja.ani", 16, 24},
        {"Graficos\\Enemigos\\Arana.ani", 18, 18},      {"Graficos\\Enemigos\\Calamar.ani", 20, 30},
        {"Graficos\\Enemigos\\Escarabajo.ani", 26, 18}, {"Graficos\\Enemigos\\Fogata.ani", 15, 20},
        {"Graficos\\Enemigos\\Libelula.ani", 25, 16},   {"Graficos\\Enemigos\\Pirana.ani", 26, 18},
    };
    TAnimationManager animations(display->getResourceManager(), files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TAnimation* set = nullptr;
        try {
            set = animations.Get(c.file);
        } catch (const TError& error) {
            FAIL() << "error " << error.GetCode() << " " << error.GetText();
        }
        for (int32_t a = 0; a < set->GetCount(); ++a) {
            const TAnimation::TEntry& entry = set->GetEntry(a);
            for (size_t i = 0; i < entry.frames.size(); ++i) {
                const TSurface* image = entry.frames[i].image;
                ASSERT_NE(image, nullptr);
                EXPECT_GE(image->getWidth(), 2 * c.radiusX) << "animation " << a << " frame " << i;
                EXPECT_GE(image->getHeight(), 2 * c.radiusY) << "animation " << a << " frame " << i;
            }
        }
    }
    // The spiked ball's picture holds its round body of radius 26.
    TSurface* ball = display->GetImage("Graficos\\Pinches\\BolaPinches.png");
    ASSERT_NE(ball, nullptr);
    EXPECT_GE(ball->getWidth(), 52);
    EXPECT_GE(ball->getHeight(), 52);
    display->Release(ball);
}

// The hero's animations: each is there, loops or ends as the hero's state machine relies on
// (it waits for the end of most of them: one that looped would hold the hero in that state for
// good), the first is the standing one a new hero shows, and every frame, drawn as the hero
// draws it (centred on its position, crouching frames 20 pixels higher over a lower body), is
// whole within its picture and, in the animations played on the ground, has its feet on the
// floor line: the bottom of the body, with at most one row of outline into the floor.
TEST_F(PackTest, HeroAnimationsPlayAsTheHeroNeeds) {
    struct Case {
        const char* animation;
        bool loops;
        bool onFloor;
        bool crouched;
    };
    const Case cases[] = {
        {"Quieto", false, true, false},         {"Pararse", false, true, false},
        {"Espera", false, true, false},         {"Espera2", false, true, false},
        {"Corre", true, true, false},           {"Salta", false, false, false},
        {"Salta_Parado", false, false, false},  {"Cae", true, false, false},
        {"Cae_Parado", true, false, false},     {"Herido", false, false, false},
        {"Festeja", true, false, false},        {"Arroja", false, true, false},
        {"Arroja_Agachado", false, true, true}, {"Agacha", false, true, true},
        {"Pierde", false, false, false},        {"Ahoga", false, false, false},
    };
    TAnimationManager animations(display->getResourceManager(), files);
    TAnimation* set = nullptr;
    try {
        set = animations.Get("Graficos\\Dino.ani");
    } catch (const TError& error) {
        FAIL() << "error " << error.GetCode() << " " << error.GetText();
    }
    EXPECT_EQ(set->Find("Quieto"), 0);
    const int32_t screenWidth = display->getWidth();
    const int32_t screenHeight = display->getHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        const int32_t index = set->Find(c.animation);
        ASSERT_GE(index, 0) << "no such animation";
        const TAnimation::TEntry& entry = set->GetEntry(index);
        EXPECT_EQ(entry.loop != 0, c.loops);
        ASSERT_FALSE(entry.frames.empty());
        const int32_t radiusY = c.crouched ? 30 : 50;
        const int32_t drawOffsetY = c.crouched ? -20 : 0;
        const int32_t x = screenWidth / 2;
        const int32_t y = screenHeight / 2;
        for (size_t i = 0; i < entry.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            TSurface* image = entry.frames[i].image;
            ASSERT_NE(image, nullptr);
            EXPECT_GT(entry.frames[i].duration, 0.0f);
            const int32_t left = x - image->getWidth() / 2;
            const int32_t top = y - image->getHeight() / 2 + drawOffsetY;
            std::fill(display->canvas.begin(), display->canvas.end(), 0u);
            image->draw(left, top, false, false, 1.0f);
            int32_t x1 = screenWidth, y1 = screenHeight, x2 = -1, y2 = -1;
            for (int32_t py = 0; py < screenHeight; ++py) {
                for (int32_t px = 0; px < screenWidth; ++px) {
                    if (display->canvas[static_cast<size_t>(py * screenWidth + px)] != 0u) {
                        x1 = std::min(x1, px);
                        y1 = std::min(y1, py);
                        x2 = std::max(x2, px);
                        y2 = std::max(y2, py);
                    }
                }
            }
            ASSERT_GE(x2, 0) << "an empty picture";
            EXPECT_GT(x1, left) << "cut at the left edge";
            EXPECT_GT(y1, top) << "cut at the top edge";
            EXPECT_LT(x2, left + image->getWidth() - 1) << "cut at the right edge";
            EXPECT_LT(y2, top + image->getHeight() - 1) << "cut at the bottom edge";
            if (c.onFloor) {
                const int32_t floor = y + radiusY; // the first row of the floor
                EXPECT_LE(y2, floor) << "the feet sink into the floor";
                EXPECT_GE(y2, floor - 2) << "the feet float above the floor";
            }
        }
    }
}

// The keywords the tutorial may place: the hero, items, objects and triggers, and the one
// snail that ends it.
bool IsTutorialKeyword(const char* keyword) {
    static const char* const known[] = {"Dino",
                                        "Item",
                                        "CuadroDeTexto",
                                        "Resorte",
                                        "Plataforma",
                                        "PlataformaCaedora",
                                        "PlataformaMovil",
                                        "Agua",
                                        "LugarAhogacion",
                                        "ArenaMovediza",
                                        "Sol",
                                        "FinDeNivel",
                                        "Caracol"};
    return std::any_of(std::begin(known), std::end(known),
                       [keyword](const char* k) { return EqualsIgnoringCase(keyword, k); });
}

// "Mapas\Tutorial.txt" loads from the pack with every picture it names, places the hero on its
// floor and only objects the tutorial teaches, and its exits, music and text boxes work.
TEST_F(PackTest, TutorialMapLoadsAndPlacesWhatItTeaches) {
    TFakeWorld fake(*display, files);
    TEntityTable entities; // loading reads placements only; the game builds them
    TLevel level(fake.world, entities);
    try {
        level.Load("Mapas\\Tutorial.txt");
    } catch (const TError& error) {
        FAIL() << "error " << error.GetCode() << ": " << error.GetText();
    }
    // The map starts its music, looping.
    ASSERT_EQ(fake.music.size(), 1u);
    ASSERT_TRUE(fake.music[0].ends_with(" loop")) << fake.music[0];
    const std::string musicName = fake.music[0].substr(0, fake.music[0].size() - 5);
    std::unique_ptr<TStream> music = files.Open(musicName.c_str(), "rb");
    ASSERT_NE(music, nullptr) << "the map's music " << musicName << " is not in the pack";
    EXPECT_EQ(ReadAll(*music).substr(0, 4), "MThd");

    TFont* font = display->LoadFont("Fuentes\\Tarvo.txt");
    ASSERT_NE(font, nullptr);
    int heroes = 0;
    int exits = 0;
    for (const TLayer& layer : level.layers) {
        for (TLayerObject* o = layer.staticList; o != nullptr; o = o->next) {
            auto* decor = dynamic_cast<TDecorado*>(o);
            ASSERT_NE(decor, nullptr);
            SCOPED_TRACE(decor->PictureName());
            ASSERT_NE(decor->picture, nullptr);
            EXPECT_GT(decor->Width(), 0);
            auto* placement = dynamic_cast<TEntidadMapa*>(o);
            if (placement == nullptr) {
                continue;
            }
            const char* keyword = placement->GetKeyword();
            const std::string arguments = placement->GetArguments();
            SCOPED_TRACE(std::string(keyword) + " \"" + arguments + "\"");
            EXPECT_TRUE(IsTutorialKeyword(keyword));
            if (EqualsIgnoringCase(keyword, "Dino")) {
                ++heroes;
                // The hero's body reaches 50 pixels under its centre: it starts on the grass.
                const int32_t ground = level.floor.HeightAt(placement->x);
                EXPECT_GE(ground - (placement->y + 50), 0);
                EXPECT_LE(ground - (placement->y + 50), 2);
            } else if (EqualsIgnoringCase(keyword, "FinDeNivel")) {
                ++exits;
                int kind = -1;
                char next[256] = {};
                ASSERT_EQ(std::sscanf(arguments.c_str(), "%d %255s", &kind, next), 2);
                EXPECT_EQ(kind, 0) << "an ordinary exit";
                EXPECT_NE(files.Open(next, "rb"), nullptr) << next << " is not in the pack";
            } else if (EqualsIgnoringCase(keyword, "Item")) {
                int type = -1;
                EXPECT_EQ(std::sscanf(arguments.c_str(), "%d", &type), 1);
                EXPECT_TRUE(type >= 0 && type <= 18);
            } else if (EqualsIgnoringCase(keyword, "CuadroDeTexto")) {
                // Short lines, and a box (the widest line and 40 pixels each side) that fits
                // on the screen.
                std::stringstream lines(arguments);
                std::string line;
                while (std::getline(lines, line, '@')) {
                    EXPECT_LE(line.size(), 40u) << line;
                    int32_t width = 0;
                    font->Measure(&width, nullptr, "%s", line.c_str());
                    EXPECT_LE(width + 80, TLevel::VIEW_WIDTH) << line;
                }
            }
        }
    }
    EXPECT_EQ(heroes, 1);
    EXPECT_GE(exits, 1);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A second content build in a folder of its own, from the same sources with the same tools,
// gives the same pack, byte for byte.
TEST(ContentBuild, TwoBuildsGiveTheSamePack) {
    TempDir dir;
    const std::string build = dir.Path() + "/content";
    const TToolRun configure =
        RunTool(CMAKE_PATH, {"-S", CONTENT_SOURCE, "-B", build, "-G", CMAKE_GENERATOR_NAME,
                             std::string("-DVORN_ATLAS=") + ATLAS_PATH,
                             std::string("-DVORN_FONTGEN=") + FONTGEN_PATH,
                             std::string("-DVORN_PPK=") + PPK_PATH});
    ASSERT_EQ(configure.code, 0) << configure.out << configure.err;
    const TToolRun made = RunTool(CMAKE_PATH, {"--build", build, "-j", "2"});
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    const std::string first = FileBytes(PACK_PATH);
    const std::string second = FileBytes(build + "/Datos.ppk");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the two packs differ";
}

} // namespace
