import type { Page } from "playwright-core";
import { beforeAll, describe, expect, inject, it } from "vitest";
import { isJsonObject } from "@/lib/api/answer-shape";
import { LAYOUT_READS, RESHAPED_DEADLINE_MS, builtPages, crashesWithReshapedReads, failedReadFaults, resizedFaults, shapedAnswer, visitFaults, visitWithFailedReads, ZERO_FIGURE, type FailedReadsView, type VisitOptions } from "./support/page-checks";
import { PORTAL_PAGES, RECORD_PAGES, USUAL, spread, usePagePool, type Lend } from "./support/page-pool";
import { DEMO_OPERATOR, DEMO_OWNER, signInThroughService, signInToPortal } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const SMALLEST = { width: 1024, height: 700 };
const LAPTOPS = [
  { width: 1280, height: 800 },
  { width: 1366, height: 768 },
];

const built = builtPages();

// The client portal's invoice view is the dialog "Vezi" opens.
const PORTAL_VIEW: VisitOptions = { ready: "main h1" };
const INVOICE_VIEW: VisitOptions = {
  ready: '[data-testid="portal-invoice-row"]',
  scope: "dialog",
  then: (page) => page.getByRole("button", { name: "Vezi" }).first().click(),
};
// Panels a page opens on a press, each visited as a page of its own.
const OPENED: Record<string, VisitOptions> = {
  "/transport/notificari#setari": { then: (page) => page.getByRole("main").getByRole("button", { name: "Setări", exact: true }).click() },
  "/setari/cont#date-firma": { scope: "dialog", then: (page) => page.getByRole("button", { name: /^Date firmă/ }).click() },
  "/admin/vignete#marketing": { then: (page) => page.getByRole("tab", { name: "Marketing" }).click() },
};
const isInvoiceRead = (path: string) => /^\/portal-client\/facturi\/\d+$/.test(path);

// The answers of the wrong shape: none is a record, a settings object or a list of rows, but `[]` is
// an empty list: beside it an empty state or a zero is what the page should say.
const SHAPES: { name: string; shape: unknown }[] = [
  { name: "null", shape: null },
  { name: "[]", shape: [] },
  { name: '"x"', shape: "x" },
  { name: "{}", shape: {} },
];

// Every text of the service's answers turned, by turns, into a number, a list or an object; each
// pass starts the turns elsewhere, so every text is read as each of the three.
const OTHER_KINDS: readonly unknown[] = [7, ["7"], { text: "7" }];
function textsAsOtherKinds(start: number) {
  return (answer: unknown) => {
    let turn = start;
    const reshape = (value: unknown): unknown => {
      if (typeof value === "string") return OTHER_KINDS[turn++ % OTHER_KINDS.length];
      if (Array.isArray(value)) return value.map(reshape);
      return isJsonObject(value) ? Object.fromEntries(Object.entries(value).map(([key, field]) => [key, reshape(field)])) : value;
    };
    return reshape(answer);
  };
}

// Reads whose service says "nothing" with `null`: the sales summary of a period with no invoices.
const NULL_IS_NOTHING: readonly string[] = ["/rapoarte-firma/sinteza"];
// Reads each of whose fields has a default when missing: `{}` is an answer, of zeros (the portal's counters).
const EMPTY_IS_DEFAULTS: readonly string[] = ["/portal-client/dashboard"];

/**
 * What is wrong with a page whose reads were answered `shape`. The layout may read its own again
 * (an answer of the wrong shape is not retried, so nothing holds a second ask back).
 */
function shapeFaults(view: FailedReadsView, shape: unknown): string[] {
  const crash = view.crashed ? ['shows "Ceva nu a mers bine"'] : [];
  if (!Array.isArray(shape)) {
    const empty = isJsonObject(shape) && Object.keys(shape).length === 0;
    const read = (key: string) => key.replace(/^GET /, "").replace(/\?.*$/, "");
    const failed = new Map(
      [...view.failed].filter(([key]) => {
        const path = read(key);
        return !LAYOUT_READS.includes(path) && !(shape === null && NULL_IS_NOTHING.includes(path)) && !(empty && EMPTY_IS_DEFAULTS.includes(path));
      }),
    );
    // Beside an answer of defaults its zeros are what the page should say.
    const zeros = empty && [...view.failed.keys()].some((key) => EMPTY_IS_DEFAULTS.includes(read(key)));
    const texts = zeros ? view.texts.filter((text) => !ZERO_FIGURE.test(text)) : view.texts;
    return [...crash, ...failedReadFaults({ ...view, failed, texts })];
  }
  const faults = [...crash];
  if (view.notFound) faults.push("says the record is not there");
  for (const text of view.texts) if (text.startsWith("Se încarcă")) faults.push(`shows "${text}"`);
  return faults;
}

// Every page is visited by several signed-in browsers at once, each lent to one visit at a time and
// shared by all the passes below: one sign-in each for the whole walk.
describe.skipIf(!standinUrl)("every page", () => {
  // Once, before any browser signs in: a reset ends every session.
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
  });
  // As many as visit at once (the runner's limit), in the share of the visits each one makes.
  const asOwner = usePagePool(10, (page) => signInThroughService(page, baseUrl, standinUrl!, DEMO_OWNER));
  const asOperator = usePagePool(2, (page) => signInThroughService(page, baseUrl, standinUrl!, DEMO_OPERATOR));
  const asCustomer = usePagePool(1, (page) => signInToPortal(page, baseUrl, standinUrl!));
  const company = [...built.filter((p) => !p.startsWith("/admin/")), ...RECORD_PAGES];
  const platform = built.filter((p) => p.startsWith("/admin/"));
  type Visit = { path: string; lend: Lend; options?: VisitOptions; fails?: (path: string) => boolean };
  const visits: Visit[] = spread<Visit>(
    [...company, ...Object.keys(OPENED).filter((p) => !p.startsWith("/admin/"))].map((path) => ({ path, lend: asOwner, options: OPENED[path] })),
    [...platform, ...Object.keys(OPENED).filter((p) => p.startsWith("/admin/"))].map((path) => ({ path, lend: asOperator, options: OPENED[path] })),
    [...PORTAL_PAGES.map((path) => ({ path, lend: asCustomer, options: PORTAL_VIEW })), { path: "/portal/facturi#factura", lend: asCustomer, options: INVOICE_VIEW, fails: isInvoiceRead }],
  );
  const address = (path: string) => `${baseUrl}${path.replace(/#.*$/, "")}`;

  // The window's minimum size, so the same visit checks that no page scrolls sideways, and the size
  // most users run it at. The common laptop screens between them are checked on the first visit,
  // by resizing the loaded page: a load of every page at each size would double the run. The
  // platform's back office shows its lists only to an operator, so its pages are visited once more as
  // one. (The agriculture module's pages with a company's data: agriculture.e2e.ts.)
  describe.each([
    { who: "signed in", ...SMALLEST, resized: LAPTOPS, lend: asOwner, pages: built },
    { who: "signed in", ...USUAL, resized: [], lend: asOwner, pages: built },
    { who: "as a platform operator", ...SMALLEST, resized: [...LAPTOPS, USUAL], lend: asOperator, pages: platform },
  ])("every built page, $who, at $width × $height", ({ resized, lend, pages, width, height }) => {
    const size = { width, height };

    it("finds the built pages", () => {
      expect(pages).toEqual(expect.arrayContaining(pages === built ? ["/facturi", "/setari/facturare", "/setari/cont", "/e-factura"] : ["/admin/tenants", "/admin/stats"]));
    });

    it.concurrent.for(pages)("%s loads with no failed call, no console error, no sideways scroll and nothing hidden", async (path, { expect }) => {
      await lend(async (page) => {
        await page.setViewportSize(size);
        const { faults, sideways, layout } = await visitFaults(page, `${baseUrl}${path}`);
        expect(faults).toEqual([]);
        expect(sideways).toBeLessThanOrEqual(0);
        expect(layout).toEqual([]);
        for (const other of resized) {
          const found = await resizedFaults(page, other);
          expect({ ...other, sideways: Math.max(0, found.sideways), layout: found.layout }).toEqual({ ...other, sideways: 0, layout: [] });
        }
      });
    });
  });

  // Each page once more with every read of the service failing, and each record page with one read
  // failing at a time; then with every read answered in a shape it never has: a failed read shows as a
  // failure, never as an empty list, a zero, a form ready to save, the error screen or nothing.
  const visitWith = (page: Page, path: string, fails: (path: string) => boolean, options?: VisitOptions) =>
    page.setViewportSize(USUAL).then(() => visitWithFailedReads(page, address(path), fails, options));

  describe("answered 500", () => {
    it.concurrent.for(visits)("$path shows every failed read as a failure", async ({ path, lend, options, fails }, { expect }) => {
      const view = await lend((page) => visitWith(page, path, fails ?? (() => true), options));
      expect(failedReadFaults(view)).toEqual([]);
    });

    it.concurrent.for(RECORD_PAGES)("%s shows each of its reads failing alone as a failure", { timeout: 180_000 }, async (path, { expect }) => {
      const faults = await asOwner(async (page) => {
        const answered = await visitWith(page, path, () => false);
        const found: string[] = [];
        for (const read of [...answered.asked].filter((p) => !LAYOUT_READS.includes(p))) {
          const view = await visitWith(page, path, (p) => p === read);
          found.push(...failedReadFaults(view, answered).map((fault) => `${read}: ${fault}`));
        }
        return found;
      });
      expect(faults).toEqual([]);
    });
  });

  describe("answered in the wrong shape", () => {
    it.concurrent.for(SHAPES.flatMap((shape) => visits.map((visit) => ({ ...visit, ...shape }))))(
      "$path answered $name shows no answer it was not given",
      async ({ path, lend, options, fails, shape }, { expect }) => {
        const view = await lend((page) => visitWith(page, path, fails ?? (() => true), { ...options, answer: shapedAnswer(shape) }));
        expect(shapeFaults(view, shape)).toEqual([]);
      },
    );
  });

  // A read's texts are read as its answer type says (a number where text belongs, as its text;
  // a list or an object, as missing): what the page shows is its own business, but it stays up.
  describe("answered with other kinds where text belongs", () => {
    it.concurrent.for([0, 1, 2].flatMap((start) => visits.map((visit) => ({ ...visit, start, name: OTHER_KINDS.map((_, i) => JSON.stringify(OTHER_KINDS[(start + i) % 3])).join(", ") }))))(
      "$path with its texts as $name by turns stays up",
      { timeout: 3 * RESHAPED_DEADLINE_MS },
      async ({ path, lend, options, start }, { expect }) => {
        const crashed = await lend((page) => page.setViewportSize(USUAL).then(() => crashesWithReshapedReads(page, address(path), textsAsOtherKinds(start), options)));
        expect(crashed).toBe(false);
      },
    );
  });
});
