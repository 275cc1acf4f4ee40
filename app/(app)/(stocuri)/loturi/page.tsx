import { LotsPage } from "@/components/stock/LotsPage";

export default function Page() {
  return <LotsPage />;
}
