import { DispatchBoardPage } from "@/components/transport/DispatchBoardPage";

export default function Page() {
  return <DispatchBoardPage />;
}
