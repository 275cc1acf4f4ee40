import { appendFileSync } from "node:fs";
import { beforeAll, describe, expect, inject, it } from "vitest";
import { walkDialogs } from "./support/dialog-walk";
import { builtPages } from "./support/page-checks";
import { PORTAL_PAGES, RECORD_PAGES, USUAL, WEBGL_ARGS, spread, usePagePool, type Lend } from "./support/page-pool";
import { DEMO_OPERATOR, DEMO_OWNER, signInThroughService, signInToPortal, switchCompany } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const built = builtPages();


// Every page's dialogs, drawers, inline forms and panels, found by pressing what the page offers,
// on signed-in browsers lent to one page at a time, as the page walk does.
describe.skipIf(!standinUrl)("every dialog, by a walk", () => {
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
  });
  const asOwner = usePagePool(8, (page) => signInThroughService(page, baseUrl, standinUrl!, DEMO_OWNER));
  // The farm's pages with a farm's data (the seed's other company), and WebGL for its map.
  const asFarmer = usePagePool(
    2,
    async (page) => {
      await signInThroughService(page, baseUrl, standinUrl!, DEMO_OWNER);
      await switchCompany(page, baseUrl, "Agro Demo SRL");
    },
    WEBGL_ARGS,
  );
  const asOperator = usePagePool(2, (page) => signInThroughService(page, baseUrl, standinUrl!, DEMO_OPERATOR));
  const asCustomer = usePagePool(1, (page) => signInToPortal(page, baseUrl, standinUrl!));
  type Visit = { path: string; lend: Lend; ready?: string };
  // LOM_WALK_PAGES (a pattern of paths) walks only those pages, for work on their screens.
  const only = process.env.LOM_WALK_PAGES ? new RegExp(process.env.LOM_WALK_PAGES) : null;
  const visits = spread<Visit>(
    [...built.filter((p) => !p.startsWith("/admin/") && !p.startsWith("/agricultura/")), ...RECORD_PAGES].map((path) => ({ path, lend: asOwner })),
    built.filter((p) => p.startsWith("/agricultura/")).map((path) => ({ path, lend: asFarmer })),
    built.filter((p) => p.startsWith("/admin/")).map((path) => ({ path, lend: asOperator })),
    PORTAL_PAGES.map((path) => ({ path, lend: asCustomer, ready: "main h1" })),
    // A form the address opens: the new contract on a template.
    ["/contracte?template=7"].map((path) => ({ path, lend: asOwner })),
  ).filter((visit) => !only || only.test(visit.path));

  it.skipIf(only)("finds pages with dialogs to walk", () => {
    expect(visits.map((v) => v.path)).toEqual(expect.arrayContaining(["/admin/tenants", "/contracte", "/setari/portal-clienti", "/transport/tahograf", "/agricultura/culturi"]));
  });

  it.concurrent.for(visits)("$path: what its presses open shows every read it could not make", { timeout: 600_000 }, async ({ path, lend, ready }, { expect }) => {
    const faults = await lend(async (page) => {
      await page.setViewportSize(USUAL);
      return walkDialogs(page, `${baseUrl}${path}`, ready);
    });
    // LOM_WALK_FAULTS names a file that gets every fault found, to compare runs by.
    if (process.env.LOM_WALK_FAULTS) appendFileSync(process.env.LOM_WALK_FAULTS, faults.map((fault) => `${path}\t${fault}\n`).join(""));
    expect(faults).toEqual([]);
  });
});
