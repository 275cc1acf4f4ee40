import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { TimesheetPage } from "./TimesheetPage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

type Row = { employee_id: number; employee_name: string; working_days_in_month: number; worked_days: number; leave_days: number; medical_days: number; unpaid_days: number; status: string };
const row = (id: number, name: string, worked: number): Row => ({ employee_id: id, employee_name: name, working_days_in_month: 21, worked_days: worked, leave_days: 1, medical_days: 0, unpaid_days: 0, status: "draft" });

/** A service that stores what is posted, per month, and answers it back. */
function serve(months: Record<string, Row[]>) {
  const posted: Array<Record<string, number>> = [];
  const reads = { count: 0 };
  let release: (() => void) | null = null;
  const hold = { on: false };
  service.use(
    http.get(`${BROWSER_API}/hr/pontaj`, ({ request }) => {
      const url = new URL(request.url);
      reads.count++;
      return HttpResponse.json(months[url.searchParams.get("month")!] ?? []);
    }),
    http.post(`${BROWSER_API}/hr/pontaj`, async ({ request }) => {
      const body = (await request.json()) as Record<string, number>;
      posted.push(body);
      if (hold.on) await new Promise<void>((resolve) => (release = resolve));
      const rows = months[String(body.month)];
      const i = rows.findIndex((r) => r.employee_id === body.employee_id);
      rows[i] = { ...rows[i], ...body, status: "draft" } as Row;
      return HttpResponse.json({ ok: true });
    }),
  );
  return { posted, reads, hold, release: () => release?.() };
}

const cell = (label: string, name: string) => screen.getByLabelText(`${label} — ${name}`) as HTMLInputElement;

describe("the timesheet page", () => {
  const month = new Date().getMonth() + 1;
  const other = month === 12 ? 11 : month + 1;

  it("posts an untouched row's loaded values, disables every button while saving, and a new month drops the edits", async () => {
    const seen = serve({ [month]: [row(1, "Ana", 20), row(2, "Mihai", 18)], [other]: [row(1, "Ana", 5), row(2, "Mihai", 6)] });
    seen.hold.on = true;
    renderPage(<TimesheetPage />);
    await screen.findByText("Ana");
    await userEvent.click(screen.getByRole("button", { name: "Salvează Ana" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Salvează Mihai" })).toBeDisabled());
    seen.release();
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Pontaj salvat."));
    expect(seen.posted[0]).toEqual({ employee_id: 1, year: new Date().getFullYear(), month, working_days_in_month: 21, worked_days: 20, leave_days: 1, medical_days: 0, unpaid_days: 0 });

    seen.hold.on = false;
    await userEvent.clear(cell("Lucrate", "Mihai"));
    await userEvent.type(cell("Lucrate", "Mihai"), "3");
    await userEvent.selectOptions(screen.getByLabelText("Luna"), String(other));
    await waitFor(() => expect(cell("Lucrate", "Mihai").value).toBe("6"));
    await userEvent.selectOptions(screen.getByLabelText("Luna"), String(month));
    await waitFor(() => expect(cell("Lucrate", "Mihai").value).toBe("18"));
  });

  it("keeps another row's unsaved numbers when the answer after a save arrives", async () => {
    const seen = serve({ [month]: [row(1, "Ana", 20), row(2, "Mihai", 18)] });
    renderPage(<TimesheetPage />);
    await screen.findByText("Ana");
    await userEvent.clear(cell("Lucrate", "Ana"));
    await userEvent.type(cell("Lucrate", "Ana"), "15");
    await userEvent.clear(cell("Medicale", "Mihai"));
    await userEvent.type(cell("Medicale", "Mihai"), "2");
    await userEvent.click(screen.getByRole("button", { name: "Salvează Ana" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Pontaj salvat."));
    expect(seen.posted).toHaveLength(1);
    expect(seen.posted[0]).toMatchObject({ employee_id: 1, worked_days: 15 });
    // The reload after the save has come in: Ana shows the stored value, Mihai keeps his typing.
    await waitFor(() => expect(seen.reads.count).toBe(2));
    await waitFor(() => expect(cell("Lucrate", "Ana").value).toBe("15"));
    expect(cell("Medicale", "Mihai").value).toBe("2");
    await userEvent.click(screen.getByRole("button", { name: "Salvează Mihai" }));
    await waitFor(() => expect(seen.posted[1]).toMatchObject({ employee_id: 2, worked_days: 18, medical_days: 2 }));
    expect(within(screen.getAllByTestId("timesheet-row")[1]).getByText("Ciornă")).toBeInTheDocument();
  });
});
