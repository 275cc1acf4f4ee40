import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { TaxDeclarationsPage } from "./TaxDeclarationsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

function serve() {
  const seen = { calendars: [] as string[], lists: [] as string[], generated: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/declaratii/calendar`, ({ request }) => {
      seen.calendars.push(new URL(request.url).search);
      return HttpResponse.json([
        { declaration_type: "d300", due_date: "2026-04-25", submitted: false },
        { declaration_type: "d112", due_date: "2026-04-25", submitted: true },
        { declaration_type: "d390", due_date: "2026-04-25", submitted: false },
      ]);
    }),
    http.get(`${BROWSER_API}/declaratii/`, ({ request }) => {
      seen.lists.push(new URL(request.url).search);
      return HttpResponse.json([{ id: 3, declaration_type: "d390", year: 2026, month: 3, status: "generated", xml_ready: false }]);
    }),
    http.post(`${BROWSER_API}/declaratii/generate`, async ({ request }) => {
      seen.generated.push(await request.json());
      return HttpResponse.json({ id: 4, declaration_type: "d300", year: 2026, month: 3, status: "generated", xml_ready: true }, { status: 201 });
    }),
  );
  return seen;
}

beforeEach(async () => {
  resetPageMocks();
  await resetWorld();
  signIn();
});

describe("the tax declarations page", () => {
  it("a month change refetches the calendar only, a year change both", async () => {
    const seen = serve();
    const user = userEvent.setup();
    renderPage(<TaxDeclarationsPage />);
    await screen.findByText("XML în curând");
    const year = new Date().getFullYear();
    expect(seen.lists).toEqual([`?year=${year}`]);
    const month = screen.getByLabelText("Luna");
    await user.clear(month);
    await user.type(month, "3");
    await screen.findByText(`Calendar obligații — ${year}-03`);
    await waitFor(() => expect(seen.calendars.at(-1)).toBe(`?year=${year}&month=3`));
    expect(seen.lists).toHaveLength(1);

    const yearField = screen.getByLabelText("Anul");
    await user.clear(yearField);
    await user.type(yearField, "2025");
    await waitFor(() => expect(seen.calendars.at(-1)).toBe("?year=2025&month=3"));
    await waitFor(() => expect(seen.lists.at(-1)).toBe("?year=2025"));
  });

  it("offers generation only on D300 and D390, and names the period with a two-digit month", async () => {
    const seen = serve();
    const user = userEvent.setup();
    renderPage(<TaxDeclarationsPage />);
    await screen.findByText("✓ Depusă");
    expect(screen.getAllByRole("button", { name: /Generează/ })).toHaveLength(2);
    const month = screen.getByLabelText("Luna");
    await user.clear(month);
    await user.type(month, "3");
    await user.click(screen.getAllByRole("button", { name: /Generează/ })[0]);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith(`D300 generată pentru ${new Date().getFullYear()}-03.`));
    expect(seen.generated).toEqual([{ declaration_type: "d300", year: new Date().getFullYear(), month: 3 }]);
  });
});
