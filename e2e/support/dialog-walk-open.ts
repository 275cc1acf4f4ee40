/**
 * Faults the walk finds that are not mended yet, by page: each is a fault to mend in its screen or
 * in the shared piece it goes through, listed so that the walk guards everything else meanwhile.
 * A new fault, or one of these on another page, fails the walk.
 */
export const OPEN_FAULTS: Record<string, readonly string[]> = {
  "/admin/alerts": [
    "page read 500: \"Vezi rezolvate\": shows \"Se încarcă…\" for good",
  ],
  "/admin/api": [
    "/admin/platform-ai/catalog alone at 500: \"AI (Claude/OpenAI)\": no failure shown for /admin/platform-ai/catalog",
    "/admin/platform-ai/catalog alone at 500: \"AI (Claude/OpenAI)\": offers \"Salvează\"",
  ],
  "/admin/vignete": [
    "\"Activează alarma\": its close button does not close it",
  ],
  "/agricultura/costuri": [
    "/agricultura/rapoarte/dashboard alone at 500: no failure shown on the page or in what it opens",
  ],
  "/agricultura/dashboard": [
    "/agricultura/rapoarte/costuri-campanii alone at 500: no failure shown on the page or in what it opens",
  ],
  "/agricultura/parcele": [
    "/agricultura/harta/overlay alone at 500: \"Hartă\": no failure shown for /agricultura/harta/overlay",
  ],
  "/analize": [
    "500 from the press on: \"Istoric\": no failure shown for /insights/ai-advice/history",
    "500 from the press on: \"Istoric\": offers \"Generează cu AI\"",
    "404 from the press on: \"Istoric\": no not-found text for /insights/ai-advice/history",
    "404 from the press on: \"Istoric\": offers \"Generează cu AI\"",
    "null from the press on: \"Anul curent\": shows \"Se încarcă\" for good",
    "/insights/cashflow alone at 500: no failure shown on the page or in what it opens",
  ],
  "/analize/profitabilitate": [
    "{} from the press on: \"Anul trecut\": shows \"Se încarcă\" for good",
  ],
  "/contabilitate/doc-via": [
    "/contabilitate/doc-via/documents alone at 500: no failure shown on the page or in what it opens",
  ],
  "/contracte/101": [
    "404 from the press on: \"Task nou\": offers \"Salvează versiune curentă\"",
  ],
  "/contracte/101/edit": [
    "404 from the press on: \"Comentarii\": offers \"Adaugă\"",
    "404 from the press on: \"Versiuni\": offers \"Salvează versiune curentă\"",
  ],
  "/echipament": [
    "{} from the press on: \"Mentenanță\": shows \"Se încarcă…\" for good",
    "/proiecte/1/sarcini alone at 500: \"Asignează\": no failure shown for /proiecte/1/sarcini",
  ],
  "/facturi/recurente": [
    "/facturi-recurente alone at 500: no failure shown on the page or in what it opens",
  ],
  "/gestiune": [
    "{} from the press on: \"MAG-1 Magazin Centru\": shows \"Se încarcă…\" for good",
    "null from the press on: \"PRINC Depozit principal\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"MAG-1 Magazin Centru\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"SRV-1 Service flotă\": shows \"Se încarcă…\" for good",
  ],
  "/liste-preturi": [
    "null from the press on: \"Parteneri 2 produse\": shows \"Se încarcă…\" for good",
  ],
  "/oferte": [
    "page read 500: \"Adaugă ofertă\": shows \"Se încarcă…\" for good",
  ],
  "/oferte/1/edit": [
    "500 from the press on: \"Preview\": no retry offered",
    "500 from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "500 from the press on: \"Task nou\": offers \"Salvează\"",
    "{} from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "{} from the press on: \"Task nou\": offers \"Salvează\"",
    "null from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "null from the press on: \"Task nou\": offers \"Salvează\"",
    "404 from the press on: \"Aplică șablon\": offers \"Salvează ca șablon\"",
    "404 from the press on: \"Aplică șablon\": offers \"Salvează\"",
    "404 from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "404 from the press on: \"Task nou\": offers \"Salvează\"",
  ],
  "/oportunitati": [
    "/oportunitati/pipeline-summary alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/metrics alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/health alone at 500: no failure shown on the page or in what it opens",
  ],
  "/oportunitati/1": [
    "404 from the press on: \"Asignează\": offers \"Generează ofertă\"",
    "404 from the press on: \"Asignează\": offers \"Generează\"",
  ],
  "/productie": [
    "/stoc/unitati alone at 500: no failure shown on the page or in what it opens",
  ],
  "/proiecte/1": [
    "404 from the press on: \"Adaugă\" (#2): offers \"Salvează\"",
  ],
  "/stoc-rapoarte": [
    "/produse alone at 500: no failure shown on the page or in what it opens",
    "/gestiuni alone at 500: no failure shown on the page or in what it opens",
  ],
  "/transport/curse": [
    "500 from the press on: \"Pe bursă\": no failure shown for /transport/burse/oferte",
    "404 from the press on: \"Pe bursă\": no not-found text for /transport/burse/oferte",
  ],
  "/dashboard": [
    "/dashboard/timeline alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/pipeline-summary alone at 500: no failure shown on the page or in what it opens",
    "/agenda/my-cards alone at 500: no failure shown on the page or in what it opens",
    "/proiecte/stats alone at 500: no failure shown on the page or in what it opens",
    "/tichete/stats alone at 500: no failure shown on the page or in what it opens",
    "/transport/rapoarte/dashboard alone at 500: no failure shown on the page or in what it opens",
  ],
};
