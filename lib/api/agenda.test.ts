import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { agendaApi, agendaToday, isCardOverdue, type AgendaEntityType } from "./agenda";
import { BROWSER_API, resetWorld, signIn, startTestService } from "./testing";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("searchEntities", () => {
  it.each<[AgendaEntityType, string, Record<string, unknown>, string, string]>([
    ["client", "/clienti", { id: 1, name: "Alfa", legal_name: "Alfa SRL" }, "Alfa", "/clienti"],
    ["client", "/clienti", { id: 1, legal_name: "Alfa SRL" }, "Alfa SRL", "/clienti"],
    ["client", "/clienti", { id: 1 }, "Client", "/clienti"],
    ["contract", "/contracte", { id: "c1", number: "CTR-1", name: "Web" }, "CTR-1 · Web", "/contracte"],
    ["contract", "/contracte", { id: "c1", name: "Web" }, "Web", "/contracte"],
    ["contract", "/contracte", { id: "c1" }, "Contract", "/contracte"],
    ["offer", "/oferte", { id: 3, title: "Ofertă site", name: "x" }, "Ofertă site", "/oferte"],
    ["offer", "/oferte", { id: 3 }, "Ofertă", "/oferte"],
    ["opportunity", "/oportunitati", { id: 4, name: "Lead" }, "Lead", "/oportunitati"],
    ["invoice", "/facturi", { id: 5, series: "FCT", number: "0042" }, "FCT-0042", "/facturi"],
    ["invoice", "/facturi", { id: 5, number: "0042" }, "0042", "/facturi"],
    ["invoice", "/facturi", { id: 5 }, "Factură", "/facturi"],
  ])("%s %j → %s", async (type, endpoint, row, label, route) => {
    let url = "";
    service.use(
      http.get(`${BROWSER_API}${endpoint}`, ({ request }) => {
        url = request.url;
        return HttpResponse.json({ items: [row], count: 1 });
      }),
    );
    const [found] = await agendaApi.searchEntities(type, "Tom & Co");
    expect(found).toEqual({ entity_type: type, entity_id: String(row.id), label, route });
    expect(url.slice(url.indexOf("?"))).toBe("?q=Tom%20%26%20Co&limit=10");
  });
});

describe("a card's due date", () => {
  // Just past midnight in Bucharest is still the previous day in UTC.
  const clock = new Date("2026-12-17T22:30:00Z");
  it.each([
    ["2026-12-16", false, true],
    ["2026-12-17", false, false],
    ["2026-12-18", false, false],
    ["2026-12-16", true, false],
    [null, false, false],
  ])("due %s done %s → late %s", (due, done, late) => {
    expect(agendaToday(clock)).toBe("2026-12-17");
    expect(isCardOverdue({ due_date: due, is_done: done }, agendaToday(clock))).toBe(late);
  });
});
