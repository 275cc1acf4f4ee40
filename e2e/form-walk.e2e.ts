import { appendFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { changeAnswer, walkForms } from "./support/form-walk";
import { USUAL, useWalkVisits } from "./support/page-pool";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe("another user's change, as the walk answers it", () => {
  it("changes what a user reads and the amounts, and keeps ids, codes, dates and counts", () => {
    const seen = new Map<string, string | null>();
    const answer = { items: [{ id: 7, client_id: 3, name: "Alfa SRL", method: "bank_transfer", amount: "150.00", rate: 19, issue_date: "2026-12-01", email: "a@b.ro" }], total: 1 };
    expect(changeAnswer(answer, seen)).toEqual({
      items: [{ id: 7, client_id: 3, name: "Alfa SRL (modificat)", method: "bank_transfer", amount: "151.00", rate: 20, issue_date: "2026-12-01", email: "a@b.ro" }],
      total: 1,
    });
    expect(seen.get("Alfa SRL")).toBe("Alfa SRL (modificat)");
    expect(seen.get("150.00")).toBe("151.00");
  });

  it("keeps no new value for a value changed in one place and kept in another", () => {
    const seen = new Map<string, string | null>();
    changeAnswer({ rate: 3, level: 3 }, seen);
    expect(seen.get("3")).toBeNull();
  });
});

// Every page's forms and what its presses open, typed into, with every read coming back changed
// under them, on signed-in browsers lent to one page at a time, as the dialog walk does.
describe.skipIf(!standinUrl)("every form keeps what was typed, by a walk", () => {
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
  });
  const { visits, only } = useWalkVisits(baseUrl, standinUrl!, 8);
  const counts = { pages: 0, forms: 0, fields: 0, typed: 0, saved: 0 };
  afterAll(() => {
    console.log(`form walk: ${counts.pages} pages, ${counts.forms} forms and dialogs, ${counts.fields} fields (${counts.typed} typed), ${counts.saved} saves looked at`);
  });

  it.skipIf(only)("finds pages with forms to walk", () => {
    expect(visits.map((v) => v.path)).toEqual(expect.arrayContaining(["/facturi", "/oportunitati/1", "/hr/revisal", "/transport/notificari", "/admin/alerts", "/admin/sms", "/admin/recaptcha", "/admin/email", "/admin/ai"]));
  });

  it.concurrent.for(visits)("$path: what was typed stays through the reads coming back, and is what the save sends", { timeout: 600_000 }, async ({ path, lend, ready }, { expect }) => {
    const walk = await lend(async (page) => {
      await page.setViewportSize(USUAL);
      return walkForms(page, `${baseUrl}${path}`, ready);
    });
    counts.pages += 1;
    for (const form of walk.forms) {
      counts.forms += 1;
      counts.fields += form.fields;
      counts.typed += form.typed;
      if (form.saved) counts.saved += 1;
    }
    // LOM_WALK_FAULTS names a file that gets every fault found, and LOM_FORM_WALK_COUNTS the forms walked.
    if (process.env.LOM_WALK_FAULTS) appendFileSync(process.env.LOM_WALK_FAULTS, walk.faults.map((fault) => `${path}\t${fault}\n`).join(""));
    if (process.env.LOM_FORM_WALK_COUNTS) appendFileSync(process.env.LOM_FORM_WALK_COUNTS, walk.forms.map((f) => `${path}\t${f.target}\t${f.fields}\t${f.typed}\t${f.saved}\n`).join(""));
    expect(walk.faults).toEqual([]);
  });
});
