import { VatJournalPage } from "@/components/accounting/worksheets/VatJournalPage";

export default function Page() {
  return <VatJournalPage />;
}
