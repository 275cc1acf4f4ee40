import { SaftPage } from "@/components/accounting/SaftPage";

export default function Page() {
  return <SaftPage />;
}
