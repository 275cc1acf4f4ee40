import { PosPage } from "@/components/operations/PosPage";

export default function Page() {
  return <PosPage />;
}
