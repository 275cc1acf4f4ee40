import type { Locator, Page, Request } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { signInThroughService, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** The presence ping and the session's renewal write on their own, whatever the screen shows. */
const BACKGROUND = ["/api/stats/ping", "/api/auth/"];

/** The service's writes the page sends from now on; the returned stop ends the watch. */
function watchWrites(page: Page): { writes: string[]; stop: () => void } {
  const writes: string[] = [];
  const seen = (request: Request) => {
    const url = request.url();
    if (request.method() !== "GET" && url.includes("/api/") && !BACKGROUND.some((path) => url.includes(path))) writes.push(`${request.method()} ${url}`);
  };
  page.on("request", seen);
  return { writes, stop: () => page.off("request", seen) };
}

const click = async (target: Locator) => {
  await waitForHydration(target);
  await target.click();
};

interface DialogCase {
  screen: string;
  /** What the seed lacks for the dialog to open, made before any read fails. */
  prepare?: (page: Page) => Promise<void>;
  /** Opens the dialog or form from its screen and answers where it shows. */
  open: (page: Page) => Promise<Locator>;
  /** Its supporting reads: each answers 500 in turn. */
  reads: string[];
  save: string | RegExp;
}

const dialog = (page: Page, name: string | RegExp) => page.getByRole("dialog", { name });

const cases: DialogCase[] = [
  {
    screen: "/facturi",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Acțiuni FCT-0041" }));
      await page.getByRole("menuitem", { name: "Încasează plată" }).click();
      return dialog(page, "Încasează factura FCT-0041");
    },
    reads: ["/companies/current/settings", "/conturi-casa", "/plati"],
    save: "Înregistrează încasarea",
  },
  {
    screen: "/facturi-furnizori",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Decontează" }).first());
      return dialog(page, /^Decontează factura /);
    },
    reads: ["/companies/current/settings", "/conturi-casa"],
    save: "Înregistrează plata",
  },
  {
    screen: "/clienti",
    open: async (page) => {
      await click(page.getByRole("button", { name: /^Editează / }).first());
      return dialog(page, "Editează client");
    },
    reads: ["/liste-preturi"],
    save: "Salvează modificările",
  },
  {
    screen: "/oferte",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Adaugă ofertă" }));
      return page.getByRole("region", { name: "Ofertă nouă" });
    },
    reads: ["/sabloane-oferte", "/clienti"],
    save: "Salvează ofertă",
  },
  {
    screen: "/comenzi-clienti",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Comandă nouă" }));
      return page.getByRole("region", { name: "Comandă nouă" });
    },
    reads: ["/clienti"],
    save: "Salvează comanda",
  },
  {
    screen: "/hr/angajati",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Cont ERP Popescu Ana Maria" }));
      return dialog(page, "Cont ERP — Popescu Ana Maria");
    },
    reads: ["/hr/angajati/utilizatori"],
    save: "Salvează",
  },
  {
    screen: "/contabilitate",
    open: async (page) => {
      await click(page.getByRole("tab", { name: "Jurnal" }));
      await click(page.getByRole("button", { name: "Articol nou" }));
      return page.getByRole("form", { name: "Articol contabil nou" });
    },
    reads: ["/contabilitate/accounts"],
    save: "Înregistrează",
  },
  {
    screen: "/nir",
    open: async (page) => {
      await click(page.getByRole("button", { name: "NIR nou" }));
      return dialog(page, "NIR nou");
    },
    reads: ["/furnizori"],
    save: "Salvează NIR",
  },
  {
    screen: "/transferuri",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Transfer nou" }));
      return dialog(page, "Transfer nou între gestiuni");
    },
    reads: ["/gestiuni", "/produse"],
    save: "Execută transfer",
  },
  {
    screen: "/inventariere",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Ajustare rapidă" }));
      return dialog(page, "Ajustare rapidă de stoc");
    },
    reads: ["/produse", "/gestiuni"],
    save: "Ajustează",
  },
  {
    screen: "/logistica-3pl",
    prepare: async (page) => {
      await page.goto(`${baseUrl}/gestiune`);
      await waitForSignedInPage(page);
      await click(page.getByRole("button", { name: "Adaugă gestiune" }));
      const form = dialog(page, "Gestiune nouă");
      await form.getByLabel("Cod *").fill("3PL-1");
      await form.getByLabel("Nume *").fill("Depozit clienți");
      await form.getByLabel("Tip gestiune").selectOption("logistics");
      await form.getByRole("button", { name: "Salvează" }).click();
      await page.getByText("Gestiune adăugată.").waitFor();
    },
    open: async (page) => {
      await click(page.getByRole("button", { name: "Recepție", exact: true }));
      return dialog(page, "Recepție marfă client (3PL)");
    },
    reads: ["/clienti", "/produse"],
    save: "Recepționează",
  },
  {
    screen: "/transport/decontari",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Decont nou" }));
      return page.getByRole("region", { name: "Decont nou" });
    },
    reads: ["/transport/soferi"],
    save: "Salvează decont",
  },
  {
    screen: "/agricultura/lucrari",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Adaugă lucrare" }));
      return dialog(page, "Lucrare nouă");
    },
    reads: ["/agricultura/parcele", "/agricultura/utilaje"],
    save: "Salvează",
  },
  {
    screen: "/agricultura/senzori",
    open: async (page) => {
      await click(page.getByRole("button", { name: "Adaugă senzor" }));
      return dialog(page, "Senzor nou");
    },
    reads: ["/agricultura/parcele", "/agricultura/utilaje"],
    save: "Salvează",
  },
  {
    screen: "/transport/cold-chain",
    open: async (page) => page.getByRole("main"),
    reads: ["/transport/vehicule", "/transport/cold-chain/profiluri"],
    save: "Adaugă profil",
  },
];

/** The stand-in answering every GET of `path` with a 500 and an empty body of its own. */
async function failRead(path: string) {
  const answer = await fetch(`${standinUrl}/__answer`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ method: "GET", path, status: 500, headers: { "Content-Type": "application/json" }, body: "{}" }),
  });
  if (!answer.ok) throw new Error(`the stand-in refused the answer for ${path}: ${answer.status}`);
}

/** A seeded stand-in without any replaced answer, and the browser signed in again (the reset ends the session). */
async function startOver(page: Page) {
  await fetch(`${standinUrl}/__reset`, { method: "POST" });
  await signInThroughService(page, baseUrl, standinUrl!);
}

const table = cases.flatMap((c) => c.reads.map((read) => [c.screen, read, c] as const));

describe.skipIf(!standinUrl)("a dialog or form whose supporting read the service fails", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it.each(table)("%s with %s answering 500 shows the failure and offers no save", async (screen, read, c) => {
    const { page } = session;
    await startOver(page);
    await c.prepare?.(page);
    await failRead(read);
    const watch = watchWrites(page);
    try {
      await page.goto(`${baseUrl}${screen}`);
      await waitForSignedInPage(page);
      const where = await c.open(page);
      await where.getByRole("alert").filter({ hasText: "Eroare la încărcare." }).first().waitFor();
      await where.getByRole("button", { name: "Încearcă din nou" }).first().waitFor();
      const saves = await where.getByRole("button", { name: c.save, exact: true }).all();
      for (const save of saves) await expect(save.isEnabled()).resolves.toBe(false);
      expect(watch.writes).toEqual([]);
    } finally {
      watch.stop();
    }
  });

  it("/logistica-3pl with its warehouses answering 500 shows the failure and opens no receipt or delivery", async () => {
    const { page } = session;
    await startOver(page);
    await failRead("/gestiuni");
    await page.goto(`${baseUrl}/logistica-3pl`);
    await waitForSignedInPage(page);
    await page.getByRole("main").getByRole("alert").filter({ hasText: "Eroare la încărcare." }).first().waitFor();
    await expect(page.getByRole("button", { name: "Recepție", exact: true }).isDisabled()).resolves.toBe(true);
    await expect(page.getByRole("button", { name: "Livrare", exact: true }).isDisabled()).resolves.toBe(true);
    await expect(page.getByText("Nu există niciun depozit de tip logistică.").count()).resolves.toBe(0);
  });
});
