import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { readCachedGet } from "@/lib/offline/cached-get";
import { shouldRetryQuery } from "@/lib/query/query-client";
import { adminAlertsApi } from "./admin-alerts";
import { fieldAs, listEnvelope, readShape, type AnswerShape, type RecordShape } from "./answer-shape";
import { ApiError, apiClient } from "./client";
import { companiesApi } from "./companies";
import { dashboardApi } from "./dashboard";
import { emailSenderApi } from "./email-sender";
import { PortalApiError, portalApi, portalApiBase } from "./portal";
import { BROWSER_API, DESKTOP_API, enterDesktop, leaveDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "./testing";
import { transportNotificationsApi } from "./transport-notifications";

const FAILED = "a failed read";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

const RECORD: AnswerShape = { object: { sender: "text", is_active: "flag" } };
const MAYBE_RECORD: AnswerShape = { object: { sender: "text" }, orNull: true };

const json = (body: unknown) => () => HttpResponse.json(body as never);
const answers: [label: string, answer: () => Response][] = [
  ["null", json(null)],
  ["an empty list", json([])],
  ["a list of rows", json([{ id: 1 }])],
  ["a JSON text", json("x")],
  ["a number", json(0)],
  ["a page that is not JSON", () => new HttpResponse("<html>Bad gateway</html>", { headers: { "Content-Type": "text/html" } })],
  ["nothing (204)", () => new HttpResponse(null, { status: 204 })],
  ["an empty object", json({})],
  ["an object holding only __proto__", () => new HttpResponse('{"__proto__":{"sender":"LOM","is_active":true}}', { headers: { "Content-Type": "application/json" } })],
  ["an object of other fields", json({ detail: "ok", total: 3 })],
  ["a record with one of its fields", json({ sender: "LOM" })],
  ["a list envelope", json({ items: [], count: 0 })],
];

// What each read accepts, by answer: ✓ the answer, else a failed read.
const accepted: Record<string, string[]> = {
  list: ["an empty list", "a list of rows"],
  object: ["an empty object", "an object holding only __proto__", "an object of other fields", "a record with one of its fields", "a list envelope"],
  record: ["a record with one of its fields"],
  "record or null": ["null", "a record with one of its fields"],
  envelope: ["a list envelope"],
};
const shapes: [name: string, shape: AnswerShape][] = [
  ["list", "list"],
  ["object", "object"],
  ["record", RECORD],
  ["record or null", MAYBE_RECORD],
  ["envelope", { object: { items: "list", count: "number" } }],
];

describe("a read's promised shape", () => {
  describe.each(shapes)("a %s read", (name, shape) => {
    it.each(answers)("answered %s", async (label, answer) => {
      server.use(http.get(`${DESKTOP_API}/x`, answer));
      const outcome = await apiClient.get("/x", { expect: shape }).then(
        (value) => ({ ok: true, value }),
        (error: unknown) => ({ ok: false, error }),
      );
      if (accepted[name].includes(label)) {
        expect(outcome.ok).toBe(true);
      } else {
        expect(outcome.ok).toBe(false);
        const error = (outcome as { error: unknown }).error;
        expect(error).toBeInstanceOf(ApiError);
        // The screen's own failure text, never the detail, and no retry of an answer that would come again.
        expect(error).toMatchObject({ code: "malformed_answer", hasOwnDetail: false });
        expect(shouldRetryQuery(0, error)).toBe(false);
      }
    });
  });

  it("takes every answer as it is from a read that promises nothing", async () => {
    server.use(http.get(`${DESKTOP_API}/x`, json("x")));
    await expect(apiClient.get("/x")).resolves.toBe("x");
  });

  it("keeps no offline copy of an answer of the wrong shape", async () => {
    setOfflineMode(true);
    server.use(http.get(`${DESKTOP_API}/x`, json({})));
    await expect(apiClient.get("/x", { expect: RECORD })).rejects.toMatchObject({ code: "malformed_answer" });
    expect(await readCachedGet("/x", { userId: "7", companyId: "1" })).toBeNull();
    server.use(http.get(`${DESKTOP_API}/x`, json({ sender: "LOM" })));
    await apiClient.get("/x", { expect: RECORD });
    expect((await readCachedGet("/x", { userId: "7", companyId: "1" }))?.data).toEqual({ sender: "LOM" });
  });
});

describe("a field read by its kind", () => {
  // [kind, value, what it reads as]: `undefined` is a field read as missing.
  it.each([
    ["text", "Firma", "Firma"],
    ["text", 12345678, "12345678"],
    ["text", 0.5, "0.5"],
    ["text", Number.NaN, undefined],
    ["text", ["Firma"], undefined],
    ["text", { name: "Firma" }, undefined],
    ["text", true, undefined],
    ["number", 3, 3],
    ["number", "12.50", "12.50"],
    ["number", "", undefined],
    ["number", "douăzeci", undefined],
    ["number", [3], undefined],
    ["integer", 30, 30],
    ["integer", "30", 30],
    ["integer", " 30 ", 30],
    ["integer", "30.5", undefined],
    ["integer", 2.5, undefined],
    ["integer", "", undefined],
    ["integer", true, undefined],
    ["integer", [30], undefined],
    ["integer", 1e300, undefined],
    ["flag", false, false],
    ["flag", { on: true }, undefined],
    ["flag", "true", undefined],
    ["list", [], []],
    ["list", "a@firma.ro", undefined],
    ["object", { a: 1 }, { a: 1 }],
    ["object", [1], undefined],
    ["list", null, null],
  ] as const)("a %s field given %j reads as %j", (kind, value, read) => {
    expect(fieldAs(kind, value)).toEqual(read);
  });
});

// A list's rows read by their record: a number where text belongs as its text, a list or an object
// there as missing, at any depth; a row that is no record is left out; the list itself is never
// refused for its rows.
describe("a list's rows read by their record", () => {
  const ROW: RecordShape = { object: { id: "number", number: "text" }, fields: { status: "text", total: "number", lines: { rows: { object: { name: "text" } } } } };
  type Case = [what: string, shape: AnswerShape, answer: unknown, read: unknown, dropped: string[]];
  const cases: Case[] = [
    ["rows as they should be", { rows: ROW }, [{ id: 1, number: "F-1", status: "paid", total: "12.50" }], [{ id: 1, number: "F-1", status: "paid", total: "12.50" }], []],
    ["a number where text belongs", { rows: ROW }, [{ id: 1, number: 7, status: 3 }], [{ id: 1, number: "7", status: "3" }], []],
    [
      "a list and an object where text belongs",
      { rows: ROW },
      [{ id: 1, number: ["7"], status: { text: "7" } }, { id: 2, number: { text: "7" } }],
      [{ id: 1 }, { id: 2 }],
      ["[].number", "[].status"],
    ],
    ["a row holding none of its fields", { rows: ROW }, [{ other: "x" }], [{ other: "x" }], []],
    ["rows that are no record", { rows: ROW }, [null, "F-1", 7, ["F-1"], { id: 3 }], [{ id: 3 }], []],
    [
      "a row's own rows",
      { rows: ROW },
      [{ id: 1, lines: [{ name: { text: "Ciment" } }, { name: 5 }, null] }],
      [{ id: 1, lines: [{}, { name: "5" }] }],
      ["[].lines[].name"],
    ],
    ["a row's own rows of another kind", { rows: ROW }, [{ id: 1, lines: "Ciment" }], [{ id: 1 }], ["[].lines"]],
    [
      "an envelope's rows",
      listEnvelope(ROW),
      { items: [{ id: 1, number: { text: "7" }, status: 7 }], count: 1 },
      { items: [{ id: 1, status: "7" }], count: 1 },
      ["items[].number"],
    ],
    ["an envelope with no row shape", listEnvelope(), { items: [{ id: 1, number: { text: "7" } }], count: 1 }, { items: [{ id: 1, number: { text: "7" } }], count: 1 }, []],
  ];
  it.each(cases)("%s", (_what, shape, answer, read, dropped) => {
    expect(readShape(answer, shape)).toEqual({ fault: null, value: read, dropped });
  });

  it.each([
    ["a record", { rows: ROW }, { id: 1, number: "F-1" }, "not a list"],
    ["an envelope whose rows are no list", listEnvelope(ROW), { items: { id: 1 }, count: "multe" }, "none of its fields"],
  ] as const)("refuses %s where rows belong", (_what, shape, answer, fault) => {
    expect(readShape(answer, shape).fault).toBe(fault);
  });
});

// Each read of the portal, the dashboard and the settings with answers a service may give: a field
// of another kind reads as missing, with its default where its rules give one; a record answered
// with none of its fields (right-typed) is a failed read.
describe("the shapes of the portal, dashboard and settings reads", () => {
  const PORTAL = portalApiBase();
  type Case = [what: string, url: string, read: () => Promise<unknown>, answer: unknown, expected: unknown];
  const cases: Case[] = [
    [
      "the portal's counters answered {}: all zeros",
      `${PORTAL}/portal-client/dashboard`,
      () => portalApi.dashboard(),
      {},
      { invoices_count: 0, invoices_unpaid_count: 0, invoices_unpaid_total: 0, payments_total: 0, contracts_active_count: 0, offers_open_count: 0 },
    ],
    [
      "the portal's counters with some missing or of another kind",
      `${PORTAL}/portal-client/dashboard`,
      () => portalApi.dashboard(),
      { invoices_count: 4, invoices_unpaid_total: "120.50", payments_total: ["300"], offers_open_count: null, note: "x" },
      { invoices_count: 4, invoices_unpaid_count: 0, invoices_unpaid_total: "120.50", payments_total: 0, contracts_active_count: 0, offers_open_count: 0, note: "x" },
    ],
    [
      "the portal's profile with a list for its e-mail",
      `${PORTAL}/portal-client/me`,
      () => portalApi.me(),
      { name: "Client SRL", email: ["a@b.ro"], company: { name: "Agro Demo SRL" } },
      { name: "Client SRL", company: { name: "Agro Demo SRL" } },
    ],
    ["the portal's profile with only its name of another kind", `${PORTAL}/portal-client/me`, () => portalApi.me(), { name: { first: "A" } }, FAILED],
    [
      "a portal invoice with text for its lines",
      `${PORTAL}/portal-client/facturi/3`,
      () => portalApi.getInvoiceDetail(3),
      { id: 3, document_number: "FCT-3", items: "—", bank_accounts: null, total: "10.00" },
      { id: 3, document_number: "FCT-3", items: [], bank_accounts: [], total: "10.00" },
    ],
    [
      "the dashboard's figures with an object for a count",
      `${BROWSER_API}/dashboard/summary?period=today`,
      () => dashboardApi.summary(),
      { invoices_this_month_total: "1000.00", clients_active: { n: 3 }, clients_total: 7 },
      { invoices_this_month_total: "1000.00", clients_total: 7 },
    ],
    ["the dashboard's figures with only counts", `${BROWSER_API}/dashboard/summary?period=today`, () => dashboardApi.summary(), { clients_active: 3 }, FAILED],
    [
      "the settings with a text for the VAT rates and a list for the branding",
      `${BROWSER_API}/companies/current/settings`,
      () => companiesApi.getSettings(),
      { invoicing: { vat_rates: "21", default_due_days: 15 }, branding: [], portal: { enabled: true }, notifications: {} },
      { invoicing: { default_due_days: 15 }, portal: { enabled: true }, notifications: { invoice_send_channel: "email" } },
    ],
    ["the settings with every section of another kind", `${BROWSER_API}/companies/current/settings`, () => companiesApi.getSettings(), { invoicing: "x", branding: 1 }, FAILED],
    [
      "the company with a list for its tax id and an object for its VAT flag",
      `${BROWSER_API}/companies/current`,
      () => companiesApi.getCurrent(),
      { name: "Agro Demo SRL", cui: ["RO1"], is_vat_payer: { value: true }, city: "Cluj" },
      { name: "Agro Demo SRL", city: "Cluj" },
    ],
    [
      "the sender with an object for the company's name",
      `${BROWSER_API}/notificari/email-sender`,
      () => emailSenderApi.get(),
      { from_name: "", company_name: { name: "LOM" } },
      { from_name: "" },
    ],
    ["the sender with a list for its name", `${BROWSER_API}/notificari/email-sender`, () => emailSenderApi.get(), { from_name: ["LOM"], company_name: "LOM" }, FAILED],
    [
      "the platform alerts' settings with every field of another kind but the threshold",
      `${BROWSER_API}/admin/alerts/config`,
      () => adminAlertsApi.getConfig(),
      { enabled: {}, recipients: ["a@lom.ro"], effective_recipients: "a@lom.ro", sms_balance_threshold: 5, cooldown_minutes: "", min_severity: ["warning"] },
      { sms_balance_threshold: 5, effective_recipients: [], cooldown_minutes: 30, min_severity: "warning" },
    ],
    [
      "the transport alerts' settings with a text for the e-mail recipients",
      `${BROWSER_API}/transport/notificari/setari`,
      () => transportNotificationsApi.getSettings(),
      { email_enabled: true, sms_enabled: false, email_recipients: "dispecer@firma.ro", compliance_days: "30" },
      { email_enabled: true, sms_enabled: false, email_recipients: [], phone_recipients: [], compliance_days: 30 },
    ],
    [
      "the transport alerts' settings with its channels as \"da\" and 1",
      `${BROWSER_API}/transport/notificari/setari`,
      () => transportNotificationsApi.getSettings(),
      { email_enabled: "da", sms_enabled: 1, email_recipients: ["a@x.ro"], phone_recipients: [], compliance_days: 30 },
      { email_enabled: false, sms_enabled: false, email_recipients: ["a@x.ro"], phone_recipients: [], compliance_days: 30 },
    ],
    [
      "the company with numbers for its texts",
      `${BROWSER_API}/companies/current`,
      () => companiesApi.getCurrent(),
      { name: 7, cui: 16000001, postal_code: 400001 },
      { name: "7", cui: "16000001", postal_code: "400001" },
    ],
  ];

  it.each(cases)("%s", async (_what, url, read, answer, expected) => {
    leaveDesktop();
    server.use(http.get(url.replace(/\?.*$/, ""), () => HttpResponse.json(answer as never)));
    const outcome = await read().then(
      (value) => value,
      (error: unknown) => (error instanceof ApiError || error instanceof PortalApiError ? FAILED : error),
    );
    expect(outcome).toEqual(expected);
  });
});
