import { LotsPage } from "@/components/agriculture/LotsPage";

export default function Page() {
  return <LotsPage />;
}
