import { render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { PayrollRow } from "@/lib/api/hr";
import { CompanyQueryScope } from "@/lib/query/CompanyQueryScope";
import { PayrollPage } from "./PayrollPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

const row = (id: number, employee_name: string): PayrollRow => ({
  id,
  employee_name,
  gross_salary: "5000.00",
  cas: "1250.00",
  cass: "500.00",
  personal_deduction: "0.00",
  income_tax: "325.00",
  net_salary: "2925.00",
  cam: "112.50",
  total_employer_cost: "5112.50",
  status: "computed",
});

describe("the payroll sheet after its computation", () => {
  it("shows the computed rows when the sheet's first read was still on its way at the press", async () => {
    const computed = [row(1, "Ana Pop"), row(2, "Ion Ionescu"), row(3, "Maria Dinu")];
    let stored: PayrollRow[] = [];
    let reads = 0;
    let computedYet!: () => void;
    const afterCompute = new Promise<void>((ok) => (computedYet = ok));
    service.use(
      http.get(`${BROWSER_API}/hr/salarizare`, async () => {
        reads += 1;
        // The first answer was read before the computation and arrives after it.
        const answer = stored;
        if (reads === 1) await afterCompute;
        return HttpResponse.json(answer);
      }),
      http.post(`${BROWSER_API}/hr/salarizare/run`, () => {
        stored = computed;
        setTimeout(computedYet, 50);
        return HttpResponse.json(computed);
      }),
    );
    render(
      <CompanyQueryScope>
        <PayrollPage />
      </CompanyQueryScope>,
    );
    expect(await screen.findByText("Se încarcă...")).toBeInTheDocument();
    await waitFor(() => expect(reads).toBe(1));
    screen.getByRole("button", { name: "Calculează salarii" }).click();
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Salarii calculate pentru 3 angajați."));
    await waitFor(() => expect(screen.getAllByTestId("payroll-row")).toHaveLength(3));
    expect(screen.queryByText(/Nicio salarizare/)).toBeNull();
  });
});
