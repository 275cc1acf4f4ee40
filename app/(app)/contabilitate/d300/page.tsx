import { D300WorksheetPage } from "@/components/accounting/worksheets/D300WorksheetPage";

export default function Page() {
  return <D300WorksheetPage />;
}
