import { AgingPage } from "@/components/accounting/worksheets/AgingPage";

export default function Page() {
  return <AgingPage />;
}
