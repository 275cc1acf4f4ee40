// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

describe("stand-in dashboard and insight reports", () => {
  it("counts the unpaid invoices as the filtered invoice list does", async () => {
    const summary = await call("GET", "/dashboard/summary?period=month");
    const list = await call("GET", "/facturi?document_type=invoice&unpaid=true&limit=100");
    expect(summary.json.invoices_unpaid_count).toBe(list.json.count);
    const open = list.json.items.reduce((s: number, i: { total: string; paid_amount: string }) => s + Number(i.total) - Number(i.paid_amount), 0);
    expect(Number(summary.json.invoices_unpaid_total)).toBeCloseTo(open, 2);
    expect((await call("GET", "/dashboard/summary?period=decade")).status).toBe(400);
  });

  it("answers twelve timeline points, oldest first", async () => {
    const timeline = await call("GET", "/dashboard/timeline?months=12");
    expect(timeline.json).toHaveLength(12);
    expect(Object.keys(timeline.json[0])).toEqual(["label", "revenue", "expenses", "profit", "invoice_count"]);
  });

  it("reads the period of a report and refuses a bad date", async () => {
    const overview = await call("GET", "/insights/overview?date_from=2026-07-01&date_to=2026-12-18");
    expect(overview.json.sales.trend).toHaveLength(6);
    expect(overview.json.by_agent.some((a: { agent: string | null }) => a.agent?.includes('"'))).toBe(true);
    expect((await call("GET", "/insights/overview?date_from=2026-13-01")).status).toBe(400);
  });

  it("gives AI advice for the current year, the rule-based advice for an earlier one, and keeps only the former", async () => {
    const year = new Date().getFullYear();
    const ai = await call("POST", `/insights/ai-advice?date_from=${year}-01-01&date_to=${year}-01-31`, {});
    expect(ai.json.source).toBe("ai");
    const heuristic = await call("POST", `/insights/ai-advice?date_from=${year - 1}-01-01&date_to=${year - 1}-12-31`, {});
    expect(heuristic.json.source).toBe("heuristic");
    expect((await call("GET", "/insights/ai-advice/history")).json.history).toHaveLength(1);
  });

  it("exports the overview as a PDF", async () => {
    const pdf = await call("GET", "/insights/export.pdf?date_from=2026-01-01&date_to=2026-06-30");
    expect(pdf.type).toBe("application/pdf");
    expect(pdf.text.startsWith("%PDF-")).toBe(true);
  });
});
