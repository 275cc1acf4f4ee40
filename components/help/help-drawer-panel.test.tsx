import { useState } from "react";
import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { renderPage } from "@/components/auth/test-support";
import { setHelpOverrides } from "@/lib/help/help-model";
import { HelpDrawerPanel } from "./help-drawer-panel";

vi.mock("next/navigation", () => ({ usePathname: () => "/facturi/", useRouter: () => ({ push: vi.fn(), replace: vi.fn() }) }));

const service = startTestService();

function Harness() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Ajutor</button>
      <HelpDrawerPanel open={open} onOpenChange={setOpen} />
    </>
  );
}

beforeEach(async () => {
  await resetWorld();
  setHelpOverrides();
});

describe("HelpDrawerPanel", () => {
  it("shows the operator's article for the page, on first opening and after reopening", async () => {
    service.use(
      http.get(`${BROWSER_API}/docs/overrides`, () =>
        HttpResponse.json([{ route: "/facturi", title: "Facturi — varianta operatorului", summary: "Rezumat nou", blocks: [{ type: "lead", text: "Textul scris în admin" }] }]),
      ),
    );
    renderPage(<Harness />);
    await userEvent.click(screen.getByRole("button", { name: "Ajutor" }));
    expect(await screen.findByRole("heading", { level: 2, name: "Facturi — varianta operatorului" })).toBeInTheDocument();
    expect(screen.getByText("Textul scris în admin")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Închide" }));
    await userEvent.click(screen.getByRole("button", { name: "Ajutor" }));
    expect(await screen.findByRole("heading", { level: 2, name: "Facturi — varianta operatorului" })).toBeInTheDocument();
  });
});
