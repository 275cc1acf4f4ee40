import { appendFileSync } from "node:fs";
import { beforeAll, describe, expect, inject, it } from "vitest";
import { walkDialogs } from "./support/dialog-walk";
import { USUAL, useWalkVisits } from "./support/page-pool";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

// Every page's dialogs, drawers, inline forms and panels, found by pressing what the page offers,
// on signed-in browsers lent to one page at a time, as the page walk does.
describe.skipIf(!standinUrl)("every dialog, by a walk", () => {
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
  });
  const { visits, only } = useWalkVisits(baseUrl, standinUrl!, 8);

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
